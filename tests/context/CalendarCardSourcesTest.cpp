/*
 * Checks two context sources that are each built from a fixed list, one from calendar meetings and
 * one from the cards on the user's list. items() is tested for what it filters, merges, orders and
 * cuts, and read() for the text it returns for a ref. The fixtures place meetings and cards a
 * number of hours from one fixed moment, so the expected order and window edges can be worked out
 * by hand. Mixed-case addresses and stray spaces in the fixtures are there to be normalised, so
 * changing them weakens the checks.
 */
#include "context/CalendarContextSource.h"
#include "context/CardContextSource.h"

#include "foundation/ZonedDateText.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx {
namespace calendar_card_sources_test {
namespace {

using Event = CalendarContextSource::Event;

// A fixed moment, so distances and window edges do not depend on when the tests run.
const Timestamp kNow{800'000'000};
constexpr double kHour = 3600;

// Each meeting lasts one hour and negative hours lie in the past: -3 starts three hours before
// kNow and ends two hours before it. The uid is not set here; a test that wants two copies taken
// for one meeting sets it on both.
Meeting meeting(const char* id, double hoursFromNow, std::vector<Meeting::Attendee> attendees = {},
                const char* title = "Budget review") {
    Meeting m;
    m.id = QString::fromUtf8(id);
    m.title = QString::fromUtf8(title);
    m.start = Timestamp{kNow.seconds + hoursFromNow * kHour};
    m.end = Timestamp{m.start.seconds + kHour};
    m.attendees = std::move(attendees);
    return m;
}

// An empty name stands for a guest known only by address.
Meeting::Attendee guest(const char* name, const char* email) {
    Meeting::Attendee a;
    a.name = QString::fromUtf8(name);
    a.email = QString::fromUtf8(email);
    return a;
}

// The default limit is above the number of items in these fixtures, so only a test that passes its
// own limit sees a cut.
ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

// Keeps the order of the items, so comparing keys checks the sorting as well as the selection.
std::vector<QString> keys(const std::vector<ContextItem>& items) {
    std::vector<QString> out;
    for (const ContextItem& i : items)
        out.push_back(i.key);
    return out;
}

TEST(CalendarContextSearch, OnceEachNearestFirstWithinTheWindowAndScope) {
    Meeting shared = meeting("e1", -3, {guest("Ann", "Ann@Acme.com")});
    shared.uid = QStringLiteral("uid-1");
    Meeting copy = meeting("e1-copy", -3, {guest("Ann", "ann@acme.com")});
    copy.uid = QStringLiteral("uid-1");
    const CalendarContextSource source(
        {Event{QStringLiteral("Me@X.com"), shared}, Event{QStringLiteral("other@x.com"), copy},
         Event{QStringLiteral("me@x.com"), meeting("e2", 2, {guest("", "bob@x.com")})},
         Event{QStringLiteral("me@x.com"), meeting("e3", 10, {}, "Lunch")}},
        kNow);
    ContextQuery windowed = query("");
    // Both edges fall exactly on a meeting: e1 starts at `after` and is kept, e3 starts at
    // `before` and is left out.
    windowed.after = Timestamp{kNow.seconds - 3 * kHour};
    windowed.before = Timestamp{kNow.seconds + 10 * kHour};
    ContextQuery scoped = query("");
    scoped.scope.emplace().domains = {QStringLiteral("acme.com")};
    ContextQuery byName = query("");
    // The name equals e3's title, yet nothing is found: a scope is matched against guests, and e3
    // has none.
    byName.scope.emplace().name = QStringLiteral("Lunch");
    struct Row {
        const char* what;
        ContextQuery query;
        std::vector<QString> keys;
    };
    // In "BOB review" the words may match in different places: bob is found in e2's guest address
    // and review in its title. e1 has only review, so one matching word is not enough.
    const Row rows[] = {
        {"all, one copy of a shared meeting, nearest first", query(""),
         {"cal:me@x.com:e2", "cal:me@x.com:e1", "cal:me@x.com:e3"}},
        {"the limit", query("", 1), {"cal:me@x.com:e2"}},
        {"the start at `after` is in, at `before` out", windowed, {"cal:me@x.com:e2", "cal:me@x.com:e1"}},
        {"words in title or guests", query("BOB review"), {"cal:me@x.com:e2"}},
        {"scope by domain", scoped, {"cal:me@x.com:e1"}},
        {"no guests never match a scope", byName, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(keys(source.items(row.query)), row.keys);
    }
    const std::vector<ContextItem> all = source.items(query(""));
    // The ref is compared as text, so the key order and the lower-cased account are part of what
    // is fixed here.
    EXPECT_EQ(all[1].ref, QStringLiteral(R"({"account":"me@x.com","event":"e1"})"));
    EXPECT_EQ(all[1].end, Timestamp{kNow.seconds - 2 * kHour});
    ASSERT_EQ(all[0].participants.size(), 1u);
    // The guest's empty name comes out as no name at all, not as an empty string.
    EXPECT_FALSE(all[0].participants[0].name);
    EXPECT_EQ(all[1].participants[0].email, QStringLiteral("ann@acme.com"));
}

// Covers the full text of a meeting, the short one without guests, and reading by ref.
TEST(CalendarContextRead, TheMeetingsLines) {
    Meeting m = meeting("e1", 1, {guest("Ann", "ann@x.com"), guest("", "bob@x.com")});
    m.joinURL = Url(QStringLiteral("https://meet.example.com/abc"));
    m.isTentative = true;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    // The expected dates come from the same text helpers, so the test fixes the layout of the
    // lines and not how a locale spells a date.
    EXPECT_EQ(CalendarContextSource::meetingText(m, us, utc),
              QStringLiteral("Budget review\nWhen: ") + fullDateShortTimeText(m.start, us, utc) +
                  QStringLiteral(" to ") + timeOfDayText(m.end, us, utc) +
                  QStringLiteral("\nGuests: Ann <ann@x.com>, bob@x.com\nJoin: https://meet.example.com/abc\n"
                                 "Not answered yet, or marked free."));
    // This meeting has no join link and is not tentative, so the guests line must be the last one.
    EXPECT_TRUE(CalendarContextSource::meetingText(meeting("e2", 0), us, utc).endsWith(QStringLiteral("\nGuests: only you")));

    const CalendarContextSource source({Event{QStringLiteral("me@x.com"), m}}, kNow);
    ContextRef ref;
    ref.event = QStringLiteral("e1");
    // "Budget review" is 13 characters long, so a limit of 13 cuts the text exactly at the end of
    // its first line.
    const auto body = test::finish(source.read(ref, 13, 0, CancelToken()));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->text, QStringLiteral("Budget review"));
    EXPECT_EQ(body->at, m.start);
    ref.event = QStringLiteral("gone");
    // An event that is not in the list and a ref that names none at all have to give the same
    // problem.
    for (const ContextRef& bad : {ref, ContextRef{}}) {
        const auto missing = test::finish(source.read(bad, 10, 0, CancelToken()));
        ASSERT_FALSE(missing.has_value());
        EXPECT_EQ(std::get<ContextSourceProblem>(missing.error()), ContextSourceProblem::notFound());
    }
}

// The spaces around `why` and the capitals in the address let the tests see trimming and
// lower-casing. Gist and message are cleared so that a card has them only where a test sets them.
Loop card(const char* id, double hoursAgo, Loop::Source source = Loop::Source::gmail) {
    Loop l = test::loop(QString::fromUtf8(id), Loop::Kind::reply, source);
    l.title = QStringLiteral("Budget numbers");
    l.counterpart = QStringLiteral("Ann Lee");
    l.counterpartEmail = QStringLiteral("Ann@Acme.com");
    l.why = QStringLiteral("  She asked for the Q3 numbers ");
    l.gist.reset();
    l.message.reset();
    l.isDemo = false;
    l.receivedAt = Timestamp{kNow.seconds - hoursAgo * kHour};
    return l;
}

// The cards are 1, 2 and 24 hours old and are passed in another order, so the result shows the
// sorting. The sample has age 0 and would come first if it were not left out.
TEST(CardsContextSearch, NewestFirstWithoutSamplesAndWithTheirTitlesAndGists) {
    Loop slack = card("s", 1, Loop::Source::slack);
    Loop agent = card("a", 2, Loop::Source::codex);
    // Present but empty, which is not the same as the Slack card's missing gist: the flags checked
    // below differ between the two.
    agent.gist = QStringLiteral("");
    Loop sample = card("demo", 0);
    sample.isDemo = true;
    Loop older = card("old", 24);
    older.gist = QStringLiteral(" Wants numbers \n");
    const CardsContextSource source({older, sample, agent, slack});
    EXPECT_EQ(keys(source.items(query(""))), (std::vector<QString>{"card:s", "card:a", "card:old"}));
    // Q3 occurs only in `why` and Ann in the counterpart, so both fields have to be searched. The
    // limit of 2 then keeps the two newest cards.
    EXPECT_EQ(keys(source.items(query("q3 ann", 2))), (std::vector<QString>{"card:s", "card:a"}));
    ContextQuery scoped = query("");
    scoped.scope.emplace().emails = {QStringLiteral("ann@acme.com")};
    EXPECT_EQ(source.items(scoped).size(), 3u);
    ContextQuery windowed = query("");
    // The same edges as for meetings: the card received at `after` is in, the one at `before` is
    // out.
    windowed.after = older.receivedAt;
    windowed.before = slack.receivedAt;
    EXPECT_EQ(keys(source.items(windowed)), (std::vector<QString>{"card:a", "card:old"}));

    const std::vector<ContextItem> items = source.items(query(""));
    // The Slack card's item gets a title made from its source and sender, not the card's own
    // "Budget numbers".
    EXPECT_EQ(items[0].title, QStringLiteral("Slack message from Ann Lee"));
    EXPECT_EQ(items[0].gist, QString());
    EXPECT_EQ(items[0].brenvixWrote.rawValue, ContextItem::Texts::title);
    EXPECT_EQ(items[0].participants.size(), 1u);
    EXPECT_TRUE(items[1].participants.empty()); // a coding agent's card, yet found by scope
    EXPECT_EQ(items[1].brenvixWrote.rawValue, ContextItem::Texts::title | ContextItem::Texts::gist);
    EXPECT_EQ(items[2].gist, QStringLiteral("Wants numbers"));
    EXPECT_EQ(items[2].ref, QStringLiteral(R"({"loop":"old"})"));
    EXPECT_EQ(items[2].participants[0].email, QStringLiteral("ann@acme.com"));
}

// Unlike the search items, the text keeps the address as the card has it, capitals included, while
// the gist, reason and message are trimmed.
TEST(CardsContextRead, TheCardsLines) {
    Loop c = card("c", 1);
    c.gist = QStringLiteral(" Wants numbers ");
    c.message = QStringLiteral("  Can you send them?  ");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTimeZone utc = QTimeZone::utc();
    const QString text = CardsContextSource::cardText(c, us, utc);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Budget numbers (Gmail, reply, open)\nWith: Ann Lee <Ann@Acme.com>\n"
                                               "Since: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nBrenvix's summary: Wants numbers\nWhy it's on the list: She asked for "
                                             "the Q3 numbers\n\nThe message:\nCan you send them?")))
        << text.toStdString();
    // A message of nothing but white space counts as none, so its section disappears and the
    // reason becomes the last line.
    c.message = QStringLiteral(" \n ");
    c.gist.reset();
    EXPECT_TRUE(CardsContextSource::cardText(c, us, utc).endsWith(QStringLiteral("Why it's on the list: She asked for the Q3 numbers")));

    const CardsContextSource source({c});
    ContextRef ref;
    ref.loop = QStringLiteral("c");
    // A limit of 0 is no error: the read succeeds with empty text and gives back the offset it was
    // asked for.
    const auto body = test::finish(source.read(ref, 0, 3, CancelToken()));
    ASSERT_TRUE(body.has_value());
    EXPECT_TRUE(body->text.isEmpty());
    EXPECT_EQ(body->offset, 3);
    ref.loop = QStringLiteral("gone");
    EXPECT_FALSE(test::finish(source.read(ref, 10, 0, CancelToken())).has_value());
}

} // namespace
} // namespace calendar_card_sources_test
} // namespace brx
