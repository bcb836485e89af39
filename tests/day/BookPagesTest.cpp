// The day book's pure builders: the pages from the history's dates, the
// heads and names of days, the numbers of a day, the still-open list, the
// plan line of one card, what tomorrow starts with, the book's search and
// the people the user will see. New York and Berlin time, US English and
// German.

#include "day/BookPages.h"
#include "day/BookPlan.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx {
namespace book_pages_test {
namespace {

namespace dayBook = day::dayBook;
using P = Book::Page;
using K = Activity::Kind;

// 2024-06-12 is a Wednesday.
const char* const kZones[] = {"America/New_York", "Europe/Berlin"};

// Tests that loop over zones call this inside the loop, so the same wall-clock hours are worked
// out afresh for each zone.
Timestamp on(int offset, int h, int mi = 0) { return test::local(test::kWednesday.addDays(offset), h, mi); }

// A count left out stays nullopt, which is kept apart from a count of 0 so that both can be
// tested.
Activity entry(K kind, Timestamp at, std::optional<qint64> count = std::nullopt) {
    Activity a;
    a.at = at;
    a.kind = kind;
    a.count = count;
    return a;
}

// Checks which pages the book holds and their order. The first flag adds the morning page and the
// second the week, which goes before today.
TEST(BookPages, PagesFromTheHistorysDays) {
    const test::ScopedLocale locale;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        // One minute past midnight: an entry from 23:59 is only two minutes old, yet it belongs to
        // an earlier day and must get its page.
        const Timestamp now = on(0, 0, 1);
        const P today = P::of(P::Kind::today);
        const P week = P::of(P::Kind::week);
        const P morning = P::of(P::Kind::morning);

        EXPECT_EQ(dayBook::pages(now, {}, false, false, calendar), std::vector<P>{today});
        EXPECT_EQ(dayBook::pages(now, {}, true, true, calendar), (std::vector<P>{week, today, morning}));
        // Today's entries and later ones make no page; three earlier days
        // make one page each, newest first, whatever their entries.
        const std::vector<Timestamp> dates{on(0, 0, 0), on(0, 0, 1), on(1, 9),  on(-3, 9), on(-1, 23, 59),
                                           on(-3, 18), on(-1, 0, 0), on(-8, 12), on(-3, 0)};
        EXPECT_EQ(dayBook::pages(now, dates, false, true, calendar),
                  (std::vector<P>{week, today, P::onDay(on(-1, 0)), P::onDay(on(-3, 0)), P::onDay(on(-8, 0))}));
        // A moment that is no real time has no day: only the fixed pages.
        EXPECT_EQ(dayBook::pages(Timestamp{std::nan("")}, dates, true, false, calendar),
                  (std::vector<P>{today, morning}));
    }
}

// The name depends on how many midnights lie between the two moments, not on the hours between
// them.
TEST(BookPages, DayNamesCountCalendarDays) {
    const test::ScopedLocale locale;
    struct Case {
        Timestamp day;
        Timestamp now;
        const char* name;
    };
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        // Two minutes across midnight already make "Yesterday", while Monday 0:00 read on
        // Wednesday at 23:59 is still two days back. Six days back keeps the weekday; seven days
        // back would repeat today's weekday, so it gets a date, as does any day ahead. A moment
        // that is no number reads as "Today".
        const Case cases[] = {
            {on(0, 23, 59), on(0, 0, 1), "Today"},
            {on(-1, 23, 59), on(0, 0, 1), "Yesterday"},
            {on(-2, 0, 0), on(0, 23, 59), "Monday"},
            {on(-6, 12), on(0, 12), "Thursday"},
            {on(-7, 12), on(0, 12), "Wed, Jun 5"},
            {on(1, 0, 0), on(0, 23, 59), "Thu, Jun 13"},
            {Timestamp{std::nan("")}, on(0, 12), "Today"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(dayBook::dayName(c.day, c.now, calendar), QString::fromUtf8(c.name)) << c.name;
        // Nine days before June 12 is Monday June 3. A moment that is no number gives an empty
        // mark and number instead.
        EXPECT_EQ(dayBook::markAndNumber(on(-9, 23, 59), calendar), (dayBook::MarkAndNumber{"MON", "3"}));
        EXPECT_EQ(dayBook::markAndNumber(Timestamp{std::nan("")}, calendar), dayBook::MarkAndNumber{});
    }
}

// Turns a log into the figures of one day. An entry weighs its count, or one if the count is
// missing or 0, and kinds that share a label are added together.
TEST(BookPages, NumbersWeighTheirCountsInAFixedOrder) {
    const test::ScopedTimeZone scoped("Europe/Berlin");
    const Calendar calendar = Calendar::current();
    // For today the answers give 3, then 1 for the count of 0, and 1 for the allowed entry, which
    // makes 5. Put away is 1 dismissed and 2 no longer waited for. The snooze with a count of 5
    // enters no figure.
    const std::vector<Activity> log{
        entry(K::dismissed, on(0, 9)),         entry(K::answered, on(0, 10), 3), entry(K::answered, on(0, 11), 0),
        entry(K::allowed, on(0, 11)),          entry(K::replied, on(0, 12), 1),  entry(K::recapped, on(0, 13)),
        entry(K::closedOnItsOwn, on(0, 14)),   entry(K::stoppedWaiting, on(0, 15), 2),
        entry(K::snoozed, on(0, 16), 5),       entry(K::prepped, on(0, 16)),     entry(K::fixStarted, on(0, 16)),
        entry(K::markedDone, on(-1, 23, 59)), entry(K::snoozed, on(-2, 9)),     entry(K::movedToLinear, on(-2, 10)),
    };
    // Any moment of the day selects it: midnight is passed here, noon and 23:00 further down.
    const std::vector<Activity> today = dayBook::entriesOfDay(log, on(0, 0), calendar);
    // Stops the test on a wrong size, since front() and back() need at least one entry.
    ASSERT_EQ(today.size(), 11u);
    EXPECT_EQ(today.front().at, on(0, 16)); // newest first
    EXPECT_EQ(today.back().at, on(0, 9));
    EXPECT_EQ(dayBook::numbers(today), (std::vector<Book::Number>{{2, "sent"},
                                                                  {5, "answered"},
                                                                  {1, "closed by Brenvix"},
                                                                  {3, "put away"}}));
    EXPECT_EQ(dayBook::numbersLine(today), "2 sent · 5 answered · 1 closed by Brenvix · 3 put away");
    // The entry at 23:59 still belongs to that day, and kinds without entries are left out of the
    // line.
    EXPECT_EQ(dayBook::numbersLine(dayBook::entriesOfDay(log, on(-1, 12), calendar)), "1 done");
    // A day of snoozes and moves only has no numbers.
    EXPECT_EQ(dayBook::entriesOfDay(log, on(-2, 23), calendar).size(), 2u);
    // With no figure to show the result is nullopt, not an empty line.
    EXPECT_EQ(dayBook::numbersLine(dayBook::entriesOfDay(log, on(-2, 23), calendar)), std::nullopt);
}

// Builds a snoozed card, by default a mail reply. An until of nullopt means that it has no time to
// come back.
Loop snoozedCard(const char* id, std::optional<Timestamp> until, Loop::Source source = Loop::Source::gmail,
                 Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(QString::fromLatin1(id), kind, source);
    l.snoozedUntil = until;
    return l;
}

// The open cards come first in their own order, then the snoozed ones that return by the given
// morning. The limit is inclusive: 5:00 is in and 5:01 is out. An id already listed is not added
// again.
TEST(BookPlan, StillOpenAddsWhatComesBackInTime) {
    const Timestamp morning = on(1, 5);
    const std::vector<Loop> open{test::loop("g:open"), test::loop("g:twice")};
    const std::vector<Loop> snoozed{
        snoozedCard("g:twice", on(0, 20)),                                           // already listed
        snoozedCard("g:back", on(0, 20)),                                            // back tonight
        snoozedCard("g:at-morning", morning),                                        // back at the very time
        snoozedCard("g:after", on(1, 5, 1)),                                         // back after the morning
        snoozedCard("g:no-time", std::nullopt),                                      // no time to come back
        snoozedCard("agent:ask", on(0, 20), Loop::Source::claudeCode),               // an agent's turn
        snoozedCard("agent:hand", on(0, 20), Loop::Source::codex, Loop::Kind::handoff), // a hand-off counts
    };
    // The two agent cards differ in kind as well as source: the reply is left out although it is
    // back tonight, and the hand-off is kept.
    EXPECT_EQ(test::ids(dayBook::stillOpen(open, snoozed, morning)),
              (std::vector<QString>{"g:open", "g:twice", "g:back", "g:at-morning", "agent:hand"}));
    // Without a morning there is no limit to measure against, so no snoozed card is added.
    EXPECT_EQ(test::ids(dayBook::stillOpen(open, snoozed, std::nullopt)), (std::vector<QString>{"g:open", "g:twice"}));
}

// Each plan can hold several facts, but only one leads the line. The order is first thing
// tomorrow, the time it comes back, the calendar, then the time before which it is planned. The
// due text is joined after a dot, or stands alone when nothing leads.
TEST(BookPlan, PlanLines) {
    const test::ScopedLocale locale;
    struct Case {
        Book::Plan plan;
        std::optional<QString> line;
    };
    const QString due = QStringLiteral("Due today");
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 11);
        // Used both as the wind-down passed to planLine() and inside the plans. When the two are
        // equal the line says "before wind-down"; another time, such as 15:45, is written out.
        const Timestamp windDown = on(0, 16, 30);
        // The first row sets every field to show that the first thing wins over all the rest.
        // Times on another day change the wording: a return on Thursday at 9:00 becomes tomorrow's
        // plan, and a calendar time on Thursday gains its weekday. An empty plan gives no line.
        const Case cases[] = {
            {{true, on(0, 15), on(0, 14), windDown, due}, "First thing tomorrow · Due today"},
            {{false, on(0, 15), on(0, 14), std::nullopt, std::nullopt}, "Back at 3:00\u202FPM"},
            {{false, on(1, 9), on(0, 14), windDown, due}, "Back with tomorrow's plan · Due today"},
            {{false, std::nullopt, on(0, 14), windDown, std::nullopt}, "On your calendar at 2:00\u202FPM"},
            {{false, std::nullopt, on(1, 14), std::nullopt, std::nullopt}, "On your calendar Thu at 2:00\u202FPM"},
            {{false, std::nullopt, std::nullopt, windDown, std::nullopt}, "Today, before wind-down"},
            {{false, std::nullopt, std::nullopt, on(0, 15, 45), due}, "Today, before 3:45\u202FPM · Due today"},
            {{false, std::nullopt, std::nullopt, std::nullopt, due}, due},
            {{}, std::nullopt},
        };
        // The expected line is printed on failure, with "none" for a missing one, since the rows
        // have no names.
        for (const Case& c : cases)
            EXPECT_EQ(dayBook::planLine(c.plan, now, windDown, calendar), c.line) << c.line.value_or("none").toStdString();
    }
}

// A first thing chosen by the user comes before any meeting. Only without one are the meetings
// searched, and then only those on the next calendar day.
TEST(BookPlan, TomorrowStartsWithTheFirstThingElseTheEarliestMeeting) {
    const test::ScopedLocale locale;
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 23, 30);
        // At 23:30 the meeting at 23:45 is close but still today, and the one at 8:00 has the
        // earliest hour but is a day too late. Review stands before Standup in the list, so the
        // choice must go by start time and not by position.
        const std::vector<Meeting> meetings{
            test::halfHourMeeting("Tonight", on(0, 23, 45)),  test::halfHourMeeting("Review", on(1, 10)),
            test::halfHourMeeting("Standup", on(1, 9)),       test::halfHourMeeting("Sync", on(1, 9)),
            test::halfHourMeeting("Day after", on(2, 8)),
        };
        EXPECT_EQ(dayBook::tomorrowStartsWith(QStringLiteral("Send the deck"), meetings, now, calendar), "Send the deck");
        // A first thing that is present but empty is returned as it is; only nullopt lets the
        // meetings decide.
        EXPECT_EQ(dayBook::tomorrowStartsWith(QString(), meetings, now, calendar), QString());
        EXPECT_EQ(dayBook::tomorrowStartsWith(std::nullopt, meetings, now, calendar), "Standup at 9:00\u202FAM");
        // Only tonight's meeting and the one after tomorrow are passed, so tomorrow has nothing to
        // start with.
        EXPECT_EQ(dayBook::tomorrowStartsWith(std::nullopt, {meetings[0], meetings[4]}, now, calendar), std::nullopt);
    }
}

const QLocale kGerman(QLocale::German, QLocale::Germany);

// Reads the same calendar under two locales. The mark and the dates follow the locale, dots
// included, while "Today" stays English under both.
TEST(BookPages, HeadsAndNamesInEnglishAndGerman) {
    struct Case {
        QLocale locale;
        Timestamp day;
        const char* mark;
        const char* name; // read at noon today
    };
    const test::ScopedTimeZone scoped("Europe/Berlin");
    // Made before the rows set their locales, so the names cannot depend on the locale at the time
    // the calendar was made.
    const Calendar calendar = Calendar::current();
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), on(0, 9), "WED", "Today"},
        {kGerman, on(0, 9), "MI.", "Today"},
        {kGerman, on(-2, 9), "MO.", "Montag"},
        {kGerman, on(-7, 9), "MI.", "Mi., 5. Juni"},
        {kGerman, on(1, 9), "DO.", "Do., 13. Juni"},
    };
    for (const Case& c : cases) {
        // Lives until the end of this pass, so both calls below run under the row's locale and the
        // next row starts afresh.
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(dayBook::markAndNumber(c.day, calendar).mark, QString::fromUtf8(c.mark)) << c.name;
        EXPECT_EQ(dayBook::dayName(c.day, on(0, 12), calendar), QString::fromUtf8(c.name)) << c.mark;
    }
}

// Adds the weights of the entries whose kind is in the given set and passes over the rest,
// whatever count they carry.
TEST(BookPages, CountOfWeighsEachEntry) {
    struct Case {
        std::vector<Activity> log;
        qint64 count;
    };
    const std::set<K> answers{K::answered, K::denied};
    // The second row has a snooze with a count of 4 and still gives 0, as neither kind is asked
    // for. In the last row 0 weighs one, 1 weighs one and a missing count weighs one, which makes
    // 3.
    const Case cases[] = {
        {{}, 0},
        {{entry(K::snoozed, on(0, 9), 4), entry(K::markedDone, on(0, 9))}, 0},
        {{entry(K::answered, on(0, 9), 3)}, 3},
        {{entry(K::answered, on(0, 9), 0), entry(K::denied, on(0, 9), 1), entry(K::answered, on(0, 9))}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayBook::countOf(answers, c.log), c.count) << c.log.size();
}

// A full five drops the "5 of", and zero still gives a line, so a caller that wants none for zero
// must decide that itself.
TEST(BookPages, StreakLine) {
    const std::pair<qint64, const char*> cases[] = {
        {5, "Brenvix the last 5 work days"},
        {4, "Brenvix 4 of the last 5 work days"},
        {3, "Brenvix 3 of the last 5 work days"},
        {0, "Brenvix 0 of the last 5 work days"},
    };
    for (const auto& [days, line] : cases)
        EXPECT_EQ(dayBook::brenvixStreakLine(days), QString::fromUtf8(line)) << days;
}

// Chat pages already in the list are taken out before one is put in front. The other pages keep
// their order, and giving the function its own result changes nothing.
TEST(BookPages, WithChatPutsOneChatPageFirst) {
    const P chat = P::of(P::Kind::chat);
    const P today = P::of(P::Kind::today);
    const P day = P::onDay(on(-1, 0));
    EXPECT_EQ(dayBook::withChat({}), std::vector<P>{chat});
    EXPECT_EQ(dayBook::withChat({today, chat, day, chat}), (std::vector<P>{chat, today, day}));
    EXPECT_EQ(dayBook::withChat({today, day}), (std::vector<P>{chat, today, day}));
}

// A null text or place leaves that field as a new Activity has it, so a case can tell where a word
// was found.
Activity said(Timestamp at, const char* title, const char* text = nullptr, const char* place = nullptr) {
    Activity a = entry(K::markedDone, at);
    a.title = QString::fromUtf8(title);
    if (text)
        a.text = QString::fromUtf8(text);
    if (place)
        a.place = QString::fromUtf8(place);
    return a;
}

// Each word of the query must occur somewhere in an entry, but the words may lie in different
// fields and in any order. The hits are grouped by day, newest day first and newest entry first
// within it.
TEST(BookPages, SearchFindsEveryWordAndGroupsByDay) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        // The log is deliberately not in time order, so the order of the groups and entries has to
        // come from the search. No two entries share a time, which lets a time stand for its entry
        // below.
        const std::vector<Activity> log{
            said(on(-3, 10), "Budget for Q3", "Reviewed with Ana"),    // title and text
            said(on(0, 9), "Weekly review", nullptr, "Budget channel"), // text and place
            said(on(0, 15), "budget"),                                  // one word only
            said(on(-3, 23, 59), "REVIEW the BUDGET"),                  // case does not matter
            said(on(-1, 0, 0), "Café budget review"),
            said(on(-2, 12), "Cafe plans"),
        };
        struct Case {
            const char* query;
            std::vector<std::pair<Timestamp, std::vector<Timestamp>>> groups;
        };
        // For "budget review" the entry at 15:00 drops out because it has one word only, and the
        // two from three days ago share a group, 23:59 before 10:00. Case is ignored but accents
        // count: "CAFÉ" finds "Café" and not "Cafe". A query of nothing but spaces finds nothing.
        const Case cases[] = {
            {"", {}},
            {"  \t ", {}},
            {"budget review", {{on(0, 0), {on(0, 9)}}, {on(-1, 0), {on(-1, 0)}}, {on(-3, 0), {on(-3, 23, 59), on(-3, 10)}}}},
            {"  Review   BUDGET ", {{on(0, 0), {on(0, 9)}}, {on(-1, 0), {on(-1, 0)}}, {on(-3, 0), {on(-3, 23, 59), on(-3, 10)}}}},
            // A no-break space and an em space part words as a space does.
            {"budget\u00a0review", {{on(0, 0), {on(0, 9)}}, {on(-1, 0), {on(-1, 0)}}, {on(-3, 0), {on(-3, 23, 59), on(-3, 10)}}}},
            {"ana\u2003budget", {{on(-3, 0), {on(-3, 10)}}}},
            {"café", {{on(-1, 0), {on(-1, 0)}}}},
            {"CAFÉ", {{on(-1, 0), {on(-1, 0)}}}},
            {"budget ana", {{on(-3, 0), {on(-3, 10)}}}},
            {"zebra", {}},
        };
        // Reduces each group to its day and the times of its entries, so that one comparison
        // checks the hits, the grouping and both orders.
        for (const Case& c : cases) {
            std::vector<std::pair<Timestamp, std::vector<Timestamp>>> groups;
            for (const dayBook::Found& found : dayBook::search(QString::fromUtf8(c.query), log, calendar)) {
                std::vector<Timestamp> ats;
                for (const Activity& a : found.entries)
                    ats.push_back(a.at);
                groups.push_back({found.day, ats});
            }
            EXPECT_EQ(groups, c.groups) << c.query;
        }
    }
}

// The search texts kept between keystrokes are made again after any change
// of the log, also one that keeps its length.
TEST(BookPages, SearchTextsFollowTheLog) {
    const Calendar calendar = Calendar::current();
    std::vector<Activity> log{said(on(0, 9), "Budget review"), said(on(-1, 9), "Hiring plan")};
    dayBook::SearchTexts texts;
    // Holds the log and the kept texts by reference, so each call sees the edits made in between
    // and uses the same kept texts again.
    const auto found = [&](const char* query, qint64 generation) {
        size_t count = 0;
        for (const dayBook::Found& day : dayBook::search(QString::fromLatin1(query), log, texts.of(log, generation), calendar))
            count += day.entries.size();
        return count;
    };
    EXPECT_EQ(found("budget", 1), 1u);
    EXPECT_EQ(found("plan", 1), 1u);
    // The length stays at two, so only the new generation, 2 after 1, tells that the log has
    // changed. An edit in place therefore needs a new generation.
    log[0].title = QStringLiteral("Office move");
    EXPECT_EQ(found("budget", 2), 0u);
    EXPECT_EQ(found("office", 2), 1u);
    // Here the generation stays at 2 and only the length grows, which must be enough to have the
    // texts made again.
    log.push_back(said(on(-2, 9), "Office party"));
    EXPECT_EQ(found("office", 2), 2u) << "a longer log is read again";
}

// The end given here replaces that of the half-hour meeting. All attendees are marked as declined,
// and the lists expected below hold them all the same, so an answer keeps nobody out.
Meeting meeting(const char* title, Timestamp start, Timestamp end,
                std::vector<std::pair<const char*, const char*>> people) {
    Meeting m = test::halfHourMeeting(QString::fromUtf8(title), start);
    m.end = end;
    for (const auto& [name, email] : people) {
        Meeting::Attendee a;
        a.name = QString::fromUtf8(name);
        a.email = QString::fromUtf8(email);
        a.answer = Meeting::Answer::declined;
        m.attendees.push_back(a);
    }
    return m;
}

// Lists the people of today's remaining meetings and of tomorrow's in order of start. Each person
// appears once a day, at the first such meeting, and may appear again for the other day.
TEST(BookPlan, SeeingListsEachPersonOnceADay) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        const test::ScopedTimeZone scoped(zone);
        const Calendar calendar = Calendar::current();
        const Timestamp now = on(0, 11);
        // People are matched by address without regard to case, or by name if there is no address.
        // Ana's three spellings are therefore one person, as are Eve and EVE. The meeting under
        // way counts because it ends at 11:30, after now; the one that ended at 10:00 does not, so
        // Dee is missing.
        const std::vector<Meeting> meetings{
            meeting("Tomorrow late", on(1, 15), on(1, 16), {{"Ana", "ana@x.com"}, {"Bo", ""}}),
            meeting("Later", on(0, 14), on(0, 15), {{"Ana", "ANA@x.com"}, {"Cy", "cy@x.com"}}),
            meeting("Ended", on(0, 9), on(0, 10), {{"Dee", "dee@x.com"}}),
            meeting("Under way", on(0, 10, 30), on(0, 11, 30), {{"ana", "Ana@X.com"}, {"Eve", ""}, {"EVE", ""}}),
            meeting("Nobody", on(0, 12), on(0, 13), {}),
            meeting("Tomorrow early", on(1, 9), on(1, 10), {{"bo", ""}, {"Fay", "fay@x.com"}}),
            meeting("Day after", on(2, 9), on(2, 10), {{"Gus", "gus@x.com"}}),
        };
        // The name is spelled as in the meeting that listed the person first. That is why "bo"
        // comes from the 9:00 meeting tomorrow and not "Bo" from the one at 15:00, though the
        // later meeting stands first in the log.
        const std::vector<Book::Seeing> expected{
            {"ana", "Ana@X.com", "Under way", on(0, 10, 30), false},
            {"Eve", "", "Under way", on(0, 10, 30), false},
            {"Cy", "cy@x.com", "Later", on(0, 14), false},
            {"bo", "", "Tomorrow early", on(1, 9), true},
            {"Fay", "fay@x.com", "Tomorrow early", on(1, 9), true},
            {"Ana", "ana@x.com", "Tomorrow late", on(1, 15), true},
        };
        const std::vector<Book::Seeing> seen = dayBook::seeing(meetings, now, calendar);
        EXPECT_EQ(seen, expected);
        std::vector<QString> ids;
        for (const Book::Seeing& s : seen)
            ids.push_back(s.id());
        // The id joins the day with the address in lower case, or with the name if there is no
        // address. The day keeps Ana's two rows apart.
        EXPECT_EQ(ids, (std::vector<QString>{"today:ana@x.com", "today:eve", "today:cy@x.com", "tomorrow:bo",
                                             "tomorrow:fay@x.com", "tomorrow:ana@x.com"}));
        // Read after midnight, tomorrow's people are today's.
        const std::vector<Book::Seeing> next = dayBook::seeing(meetings, on(1, 0, 1), calendar);
        ASSERT_EQ(next.size(), 4u);
        EXPECT_FALSE(next.front().tomorrow);
        EXPECT_EQ(next.front().meeting, "Tomorrow early");
        EXPECT_TRUE(next.back().tomorrow);
        EXPECT_EQ(next.back().name, "Gus");
    }
}

// People belong to one gathering when both the meeting's title and its start agree. The gatherings
// stand in the order in which they first appear.
TEST(BookPlan, GatheringsKeepMeetingsApartAndPeopleInOrder) {
    const Timestamp nine{772000000};
    const Timestamp ten{772003600.25};
    // Three meetings are called "Sync" or share a start, but no two have both the same. Cy joins
    // Ana although Bo stands between them, so it is not enough to compare neighbours in the list.
    const std::vector<Book::Seeing> seeing{
        {"Ana", "ana@x.com", "Sync", nine, false},
        {"Bo", "", "Sync", ten, false},
        {"Cy", "cy@x.com", "Sync", nine, false},
        {"Dee", "", "Plan", nine, true},
    };
    const std::vector<Book::Gathering> gathered = dayBook::gatherings(seeing);
    // The loop below reads both lists by the same index, so it must not run with a different size.
    ASSERT_EQ(gathered.size(), 3u);
    struct Row {
        const char* id;
        std::vector<QString> names;
    };
    // The id starts with the start in seconds and keeps its fraction, with ".0" for a whole
    // number, so two starts less than a second apart would still have different ids.
    const Row rows[] = {
        {"772000000.0|Sync", {"Ana", "Cy"}},
        {"772003600.25|Sync", {"Bo"}},
        {"772000000.0|Plan", {"Dee"}},
    };
    for (size_t i = 0; i < gathered.size(); ++i) {
        EXPECT_EQ(gathered[i].id(), QString::fromUtf8(rows[i].id));
        std::vector<QString> names;
        for (const Meeting::Attendee& a : gathered[i].people) {
            names.push_back(a.name);
            // A Seeing is built here from name, address, meeting, start and day only, so the
            // attendee made from it must claim neither an answer nor the organizer's part.
            EXPECT_FALSE(a.answer.has_value());
            EXPECT_FALSE(a.organizes);
        }
        EXPECT_EQ(names, rows[i].names) << rows[i].id;
    }
    // A missing address stays empty; the name is not put in its place.
    EXPECT_EQ(gathered[2].people.front().email, QString());
    EXPECT_EQ(gathered[0].people.front().email, "ana@x.com");
    EXPECT_TRUE(dayBook::gatherings({}).empty());
}

} // namespace
} // namespace book_pages_test
} // namespace brx
