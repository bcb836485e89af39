/*
 * Pins down the orders used to sort cards, meetings, messages and similar records, including ties
 * and keys that are not numbers. Traits gives eleven element types one way to be built from a tag
 * and a key, so a single typed test runs the same rows through each of them. Snooze dates, ids,
 * texts and call links don't fit that scheme and have tests of their own. The last two tests take
 * the number comparisons directly and a long list with many NaN ranks.
 */
#include "model/SortOrders.h"

#include <gtest/gtest.h>

#include <limits>

using namespace brx;

namespace {

// A < or > against NaN is false, so a plain comparison would tie NaN with 1 and with 5 although 1
// and 5 differ. The orders have to give it a fixed place instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// How the typed tests build an element with a tag and a key, and read the tag.
template <class T> struct Traits;

template <> struct Traits<Loop> {
    static Loop make(const QString& tag, double key) {
        Loop l;
        l.id = tag;
        l.rank = key;
        return l;
    }
    static QString tag(const Loop& l) { return l.id; }
    static constexpr RankOrder order{};
    // The order does not read this flag. It tells the typed test which of its two expected results
    // applies.
    static constexpr bool ascending = false;
};
// Loop already has its specialisation for rank, and a type can have just one. This empty subclass
// gives the same data a second one, sorted by arrival.
struct ReceivedLoop : Loop {};
template <> struct Traits<ReceivedLoop> {
    static ReceivedLoop make(const QString& tag, double key) {
        ReceivedLoop l;
        l.id = tag;
        l.receivedAt = {key};
        return l;
    }
    static QString tag(const Loop& l) { return l.id; }
    static constexpr ReceivedOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<ScoredLoop> {
    // Key 5 gets rank -5 and key 1 gets rank -1, so an order that put the highest rank first would
    // start with d and fail.
    static ScoredLoop make(const QString& tag, double key) {
        Loop l;
        l.id = tag;
        l.rank = -key; // the order reads the score only
        return {l, key};
    }
    static QString tag(const ScoredLoop& s) { return s.first.id; }
    static constexpr ScoredLoopOrder order{};
    static constexpr bool ascending = false;
};
template <> struct Traits<ClosedItem> {
    static ClosedItem make(const QString& tag, double key) { return {tag, "line", "detail", false, {key}}; }
    static QString tag(const ClosedItem& c) { return c.id; }
    static constexpr ClosedOrder order{};
    static constexpr bool ascending = false;
};
template <> struct Traits<DateInterval> {
    // The tag is kept as the duration: a becomes 97, and tag() turns 97 back into a. This holds
    // tags of one character, and an empty one would break at(0).
    static DateInterval make(const QString& tag, double key) { return {{key}, double(tag.at(0).unicode())}; }
    static QString tag(const DateInterval& d) { return QString(QChar(char16_t(d.duration))); }
    static constexpr IntervalStartOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<BusyBlock> {
    static BusyBlock make(const QString& tag, double key) { return {tag, "busy", {key}, {key + 60}}; }
    static QString tag(const BusyBlock& b) { return b.id; }
    static constexpr StartOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<Meeting> {
    static Meeting make(const QString& tag, double key) {
        Meeting m;
        m.id = tag;
        m.start = {key};
        m.end = {key + 1800};
        return m;
    }
    static QString tag(const Meeting& m) { return m.id; }
    static constexpr StartOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<RuleJudged> {
    static RuleJudged make(const QString& tag, double key) { return {tag, "me@example.com", {key}}; }
    static QString tag(const RuleJudged& r) { return r.id; }
    static constexpr ReceivedOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<SlackQuestion> {
    static SlackQuestion make(const QString& tag, double key) {
        SlackQuestion q;
        q.channel = "C1";
        q.ts = tag;
        q.askedAt = {key};
        return q;
    }
    static QString tag(const SlackQuestion& q) { return q.ts; }
    static constexpr AskedOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<EmailMessage> {
    static EmailMessage make(const QString& tag, double key) { return {{"", tag}, {key}}; }
    static QString tag(const EmailMessage& m) { return m.from.email; }
    static constexpr DateOrder order{};
    static constexpr bool ascending = true;
};
template <> struct Traits<FollowUpWaitEntry> {
    static FollowUpWaitEntry make(const QString& tag, double key) { return {tag, {"t-" + tag, "me@example.com", {key}}}; }
    static QString tag(const FollowUpWaitEntry& e) { return e.first; }
    static constexpr LatestFirstOrder order{};
    static constexpr bool ascending = false;
};

template <class T> class KeyedOrderTest : public ::testing::Test {};
using KeyedTypes = ::testing::Types<Loop, ReceivedLoop, ScoredLoop, ClosedItem, DateInterval, BusyBlock, Meeting,
                                    RuleJudged, SlackQuestion, EmailMessage, FollowUpWaitEntry>;
TYPED_TEST_SUITE(KeyedOrderTest, KeyedTypes);

// Tags are joined without a separator, so they must be single characters for the result to read as
// an order.
template <class T> QString tagsOf(const std::vector<T>& list) {
    QString out;
    for (const T& e : list)
        out += Traits<T>::tag(e);
    return out;
}

// Keys 5 3 5 1 NaN 3 tagged a..f: sorted by key in the order's direction,
// equal keys in input order, the value that is not a number last.
TYPED_TEST(KeyedOrderTest, SortsByKeyKeepingTiesInInputOrder) {
    using Tr = Traits<TypeParam>;
    const std::vector<std::pair<QString, double>> rows = {{"a", 5}, {"b", 3}, {"c", 5},
                                                          {"d", 1}, {"e", kNaN}, {"f", 3}};
    std::vector<TypeParam> list;
    for (const auto& [tag, key] : rows)
        list.push_back(Tr::make(tag, key));
    sortStably(list, Tr::order);
    // Ascending gives d at 1, b and f at 3, a and c at 5, then e. Descending reverses the groups
    // but not the ties: a and c, b and f, d, then e.
    EXPECT_EQ(tagsOf(list), Tr::ascending ? "dbface" : "acbfde");

    // Strict: never true for an element and itself, nor for equal keys.
    for (const auto& e : list)
        EXPECT_FALSE(Tr::order(e, e)) << Tr::tag(e).toStdString();
    // Different tags with the same key must tie too, so the order may not fall back on the tag.
    EXPECT_FALSE(Tr::order(Tr::make("x", 3), Tr::make("y", 3)));

    // One element and none come back as they are.
    std::vector<TypeParam> one{Tr::make("z", kNaN)}, none;
    sortStably(one, Tr::order);
    sortStably(none, Tr::order);
    EXPECT_EQ(tagsOf(one), "z");
    EXPECT_TRUE(none.empty());
}

// Without a value the snooze date stays unset. The id test passes empty braces for this.
Loop snoozed(const QString& id, std::optional<double> until) {
    Loop l;
    l.id = id;
    if (until)
        l.snoozedUntil = Timestamp{*until};
    return l;
}

QString idsOf(const std::vector<Loop>& loops) {
    QStringList ids;
    for (const Loop& l : loops)
        ids << l.id;
    return ids.join(' ');
}

TEST(SnoozeOrderTest, MissingDateStandsAfterEveryDateAndTiesWithTheFarFuture) {
    EXPECT_EQ(kFarFutureSnooze.seconds, 63113904000.0);
    const std::vector<Loop> loops = {
        snoozed("none1", std::nullopt),  snoozed("at100a", 100),   snoozed("far", kFarFutureSnooze.seconds),
        snoozed("years", 3.0e9),         snoozed("none2", std::nullopt), snoozed("at50", 50),
        snoozed("at100b", 100),
    };
    // none1, far and none2 tie, so they keep their input order. years, at 3.0e9, is still below
    // the far future and comes before them.
    EXPECT_EQ(idsOf(sortedStably(loops, snoozeOrder)), "at50 at100a at100b years none1 far none2");
    EXPECT_FALSE(snoozeOrder(loops[0], loops[2]));
    EXPECT_FALSE(snoozeOrder(loops[2], loops[0]));
}

TEST(IdOrderTest, AgentBeforeGmailAndUpperCaseBeforeLowerCase) {
    const std::vector<Loop> loops = {snoozed("gmail:a", {}), snoozed("agent:b", {}), snoozed("gmail:A", {}),
                                     snoozed("agent:", {}), snoozed("agent:B1", {})};
    // agent: is a prefix of agent:B1 and goes first, and B (0x42) sorts before b (0x62).
    EXPECT_EQ(idsOf(sortedStably(loops, idOrder)), "agent: agent:B1 agent:b gmail:A gmail:a");
}

TEST(TextOrderTest, ComparesScalarValuesOfTheComposedForms) {
    struct Row {
        const char16_t* a;
        const char16_t* b;
        // The result must be exactly -1, 0 or 1, not just of the right sign. The rows also run
        // with a and b swapped, where it has to be negated.
        int expected;
    } rows[] = {
        {u"abc", u"abc", 0},
        {u"ab", u"abc", -1},                      // a proper prefix first
        {u"", u"a", -1},
        {u"B", u"a", -1},                         // upper case before lower case
        {u"\uFFFD", u"\U0001F600", -1},           // UTF-16 order would put the emoji first
        {u"\U0001F600", u"\uE000", 1},
        {u"\U0001F600x", u"\U0001F600", 1},
        {u"e\u0301", u"\u00E9", 0},               // canonically equal texts tie
        {u"e\u0301z", u"\u00E9a", 1},             // compared as é z against é a, not e against é
        {u"\u00E9", u"f", 1},
    };
    for (const Row& r : rows) {
        // In UTF-16 the emoji is two units starting with 0xD83D. By unit it would come before
        // U+E000, by its scalar value 0x1F600 it comes after.
        const QString a = QString::fromUtf16(r.a), b = QString::fromUtf16(r.b);
        EXPECT_EQ(compareTextByScalars(a, b), r.expected) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(compareTextByScalars(b, a), -r.expected) << b.toStdString() << " / " << a.toStdString();
    }
}

TEST(JoinLinkFirstOrderTest, MeetingsWithACallAddressMoveAheadKeepingTheirOrder) {
    auto meeting = [](const QString& id, bool link) {
        Meeting m;
        m.id = id;
        if (link)
            m.joinURL = Url{"https://meet.example.com/" + id};
        return m;
    };
    std::vector<Meeting> list = {meeting("A", false), meeting("B", true), meeting("C", false), meeting("D", true)};
    sortStably(list, joinLinkFirstOrder);
    QString ids;
    for (const Meeting& m : list)
        ids += m.id;
    EXPECT_EQ(ids, "BDAC");
    // After the sort, positions 0 and 1 hold B and D. Both have a link, so neither goes before the
    // other.
    EXPECT_FALSE(joinLinkFirstOrder(list[0], list[1]));
    EXPECT_FALSE(joinLinkFirstOrder(list[0], list[0]));
}

// The number tests must be strict weak orderings over every value, or a sort
// is undefined: irreflexive, transitive, and with "neither before the other"
// transitive too.
TEST(NumberOrderTest, StrictWeakOrderingEvenWithValuesThatAreNotNumbers) {
    // NaN and zero appear with both signs, since a comparison of the raw bits would tell apart
    // -0.0 and 0.0, which are equal as numbers.
    const double values[] = {kNaN, -kNaN, -kInf, -1.5, -0.0, 0.0, 2.0, kInf};
    for (auto before : {numberBefore, numberAfter}) {
        auto tie = [&](double x, double y) { return !before(x, y) && !before(y, x); };
        for (double a : values) {
            EXPECT_FALSE(before(a, a));
            for (double b : values)
                for (double c : values) {
                    if (before(a, b) && before(b, c)) {
                        EXPECT_TRUE(before(a, c)) << a << ' ' << b << ' ' << c;
                    }
                    // With a plain <, 2.0 ties with NaN and NaN ties with -1.5, yet 2.0 and -1.5
                    // do not tie. This check catches that.
                    if (tie(a, b) && tie(b, c)) {
                        EXPECT_TRUE(tie(a, c)) << a << ' ' << b << ' ' << c;
                    }
                }
        }
    }
}

// A long list with scattered NaN ranks sorts without fault, the same way
// every time: numbers highest first, then the NaN loops in input order.
TEST(NumberOrderTest, NaNRanksSortDeterministically) {
    std::vector<Loop> loops;
    for (int i = 0; i < 200; ++i) {
        Loop l;
        l.id = QString::number(i);
        // Multiples of 3 get NaN. The other ranks lie between 0 and 10 and repeat: i = 1 gives 37
        // % 11 = 4, i = 2 gives 74 % 11 = 8.
        l.rank = i % 3 == 0 ? kNaN : double((i * 37) % 11);
        loops.push_back(l);
    }
    const auto sorted = sortedStably(loops, rankOrder);
    ASSERT_EQ(sorted.size(), loops.size());
    size_t firstNaN = 0;
    while (firstNaN < sorted.size() && !std::isnan(sorted[firstNaN].rank))
        ++firstNaN;
    // There are 67 multiples of 3 from 0 to 199, which leaves 133 numbers in front.
    EXPECT_EQ(firstNaN, 133u);
    for (size_t i = 1; i < firstNaN; ++i)
        EXPECT_GE(sorted[i - 1].rank, sorted[i].rank);
    for (size_t i = firstNaN; i < sorted.size(); ++i) {
        ASSERT_TRUE(std::isnan(sorted[i].rank));
        if (i > firstNaN) {
            // Ids were handed out in input order, so rising ids prove that ties kept it. They are
            // compared as integers because as text 9 would come after 10.
            EXPECT_LT(sorted[i - 1].id.toInt(), sorted[i].id.toInt());
        }
    }
    EXPECT_EQ(idsOf(sortedStably(loops, rankOrder)), idsOf(sorted));
}

} // namespace
