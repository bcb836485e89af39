// The day book's open row and who-you'll-see list: the row's help and what
// pressing it does to a card set aside, its words, and the list's groups,
// times and names. A Friday, New York time; US English and German.

#include "day/AttendeeNames.h"
#include "day/BookOpenRow.h"

#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace book_open_row_test {
namespace {

// The offset counts days from Friday 2025-06-13, so on(-1, 9) is Thursday at 9:00 and on(1, 9, 30)
// is Saturday at 9:30.
Timestamp on(int offset, int h, int mi = 0) { return test::local(QDate(2025, 6, 13).addDays(offset), h, mi); }

// Without an until the card is not set aside. Tests that need another title or counterpart change
// the returned copy.
Loop card(const char* id, std::optional<Timestamp> until) {
    Loop l = test::rankedReply(QString::fromLatin1(id), 0.5, on(-1, 9));
    l.counterpart = QStringLiteral("Ann Lee");
    l.title = QStringLiteral("Quarterly numbers");
    l.snoozedUntil = until;
    return l;
}

TEST(BookOpenRow, PressingBringsBackOnlyWhatIsStillSetAside) {
    struct Case {
        const char* what;
        std::optional<Timestamp> until;
        const char* help;
        // Tells whether snoozedUntil still holds a value, not whether that time lies ahead: the
        // 8:00 row expects true although the clock stands at 10:00, because the press leaves a
        // time that has passed untouched.
        bool stillSetAside; // after the press
    };
    const Case cases[] = {
        {"not set aside", std::nullopt, "Open it in the list", false},
        {"its time has come", on(0, 8), "Open it in the list", true},
        {"set aside until tonight", on(0, 20), "Bring it up now in the list", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own model, so the closed book and the focused card of one press
        // cannot satisfy the checks of the next.
        test::DayWorld w("America/New_York");
        w.start(on(0, 10));
        AppModel& m = *w.model;
        const Loop loop = card("g:ann", c.until);
        coreState(m).setLoops({loop});
        // Opened first so that finding it closed below is the work of the press.
        listState(m).setHistoryOpen(true);
        EXPECT_EQ(day::bookOpenRowHelp(loop, coreState(m).exactNow), c.help);

        day::openFromBook(m, loop);
        EXPECT_FALSE(listState(m).historyOpen());
        EXPECT_EQ(coreState(m).focusedLoopID(), "g:ann");
        // Stops the test here if the card is gone, since the next line dereferences the result.
        ASSERT_TRUE(findLoop(m, "g:ann"));
        EXPECT_EQ(findLoop(m, "g:ann")->snoozedUntil.has_value(), c.stillSetAside);
    }
}

// The row is built at 10:00 for a card set aside until 11:00, then pressed at 12:00 with no
// refresh between. A press that trusted the state the row was built with would clear snoozedUntil;
// comparing with the model's clock at that moment keeps it at 11:00.
TEST(BookOpenRow, ThePressReadsTheClockOfItsMoment) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 10));
    AppModel& m = *w.model;
    const Loop loop = card("g:ann", on(0, 11));
    coreState(m).setLoops({loop});
    day::BookOpenRowModel row(m, loop, std::nullopt, false);
    EXPECT_EQ(row.help(), "Bring it up now in the list");
    // The card's time comes while the row stands: the press focuses it and
    // leaves its time as it was.
    coreState(m).exactNow = on(0, 12);
    row.open();
    EXPECT_EQ(findLoop(m, "g:ann")->snoozedUntil, on(0, 11));
    EXPECT_EQ(coreState(m).focusedLoopID(), "g:ann");
    // The help is worked out again here; at 12:00 the 11:00 time is past, so the wording for a
    // card not set aside returns.
    row.refresh();
    EXPECT_EQ(row.help(), "Open it in the list");
}

TEST(BookOpenRow, WordsAndPlanTint) {
    Loop named = card("g:ann", std::nullopt);
    named.title = QString();
    const day::BookOpenRowText alone = day::bookOpenRowText(named, QStringLiteral("Due today"));
    EXPECT_EQ(alone.name, "Ann Lee");
    EXPECT_FALSE(alone.overdue);
    // The overdue mark is read from the plan's text and is case-sensitive: "Overdue" after the
    // separator sets it, while a plan of just "overdue" does not.
    EXPECT_EQ(day::bookOpenRowText(named, QStringLiteral("First thing tomorrow · Overdue")).overdue, true);
    EXPECT_EQ(day::bookOpenRowText(named, QStringLiteral("overdue")).overdue, false);
    EXPECT_EQ(day::bookOpenRowText(named, std::nullopt).plan, std::nullopt);

    test::DayWorld w("America/New_York");
    w.start(on(0, 10));
    // A name and an ask that look like markup stay words.
    Loop marked = card("g:tag", std::nullopt);
    marked.counterpart = QStringLiteral("<b>Bo</b>");
    day::BookOpenRowModel row(*w.model, marked, std::nullopt, true);
    // Only the start is compared, because this card keeps its title and so more text follows the
    // name. The outer bold tags are the row's own; those from the counterpart arrive escaped.
    EXPECT_TRUE(row.titleText(QColor(Qt::gray)).startsWith("<b>&lt;b&gt;Bo&lt;/b&gt;</b>"));
    // An empty ask leaves the name alone; an ask follows after " · ".
    day::BookOpenRowModel bare(*w.model, named, std::nullopt, false);
    ASSERT_EQ(bare.ask(), QString());
    EXPECT_EQ(bare.titleText(QColor(0, 0, 0)), "<b>Ann Lee</b>");
    Loop asking = card("g:ask", std::nullopt);
    asking.title = QStringLiteral("Can you send the deck?");
    day::BookOpenRowModel asked(*w.model, asking, std::nullopt, false);
    // The ask is a reworded title: "Can you send the deck?" becomes "Send the deck". The separator
    // sits inside the font tag, so it takes the ask's colour, written with alpha first: opaque
    // black is #ff000000.
    EXPECT_EQ(asked.titleText(QColor(0, 0, 0)),
              "<b>Ann Lee</b><font color=\"#ff000000\"> · Send the deck</font>");
}

// No email is given here; a test that needs one sets it on the result.
Book::Seeing person(const char* name, const char* meeting, Timestamp start, bool tomorrow) {
    return {QString::fromUtf8(name), QString(), QString::fromUtf8(meeting), start, tomorrow};
}

TEST(BookOpenRow, SeeingGroupsByDayAndMeeting) {
    const test::ScopedTimeZone zone("America/New_York");
    const Calendar calendar = Calendar::current();
    const std::vector<Book::Seeing> both{
        person("Ann", "Sync", on(0, 14, 5), false),
        person("", "Sync", on(0, 14, 5), false),
        person("Cy", "Plan", on(1, 9, 30), true),
    };
    std::vector<Book::Seeing> withAddress = both;
    // The second person has no name, so the list must make one from the email: the part before the
    // at sign, capitalised, gives "Bo".
    withAddress[1].email = QStringLiteral("bo@x.com");
    const std::vector<day::SeeingGroup> groups = day::seeingGroups(withAddress);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].heading, "Today");
    EXPECT_EQ(groups[1].heading, "Tomorrow");
    // Both of today's people share the meeting "Sync" and its 14:05 start, so they fall into one
    // gathering.
    ASSERT_EQ(groups[0].gatherings.size(), 1u);
    const test::ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    EXPECT_EQ(day::attendeeNames(model, groups[0].gatherings[0].people), "Ann and Bo");

    // A day with nobody gets no group, so tomorrow's moves up to index 0, and no people at all
    // gives no groups.
    const std::vector<day::SeeingGroup> onlyTomorrow = day::seeingGroups({both[2]});
    ASSERT_EQ(onlyTomorrow.size(), 1u);
    EXPECT_TRUE(onlyTomorrow[0].tomorrow);
    EXPECT_TRUE(day::seeingGroups({}).empty());

    struct Time {
        QLocale locale;
        Timestamp at;
        const char* text;
    };
    // US times drop the AM or PM mark and the leading zero, while German ones use 24 hours and two
    // digits: 14:05 reads "2:05" or "14:05", and 9:30 reads "9:30" or "09:30".
    const Time times[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), on(0, 14, 5), "2:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), on(1, 9, 30), "9:30"},
        {QLocale(QLocale::German, QLocale::Germany), on(0, 14, 5), "14:05"},
        {QLocale(QLocale::German, QLocale::Germany), on(1, 9, 30), "09:30"},
    };
    for (const Time& t : times) {
        const test::ScopedLocale locale(t.locale);
        EXPECT_EQ(day::gatheringTime(t.at, calendar), t.text) << t.text;
    }

    // The list's line keeps outside words as words.
    day::BookSeeingListModel list;
    // Name and meeting both hold markup characters, so each must be escaped before the list adds
    // its own font tag.
    std::vector<Book::Seeing> tagged{person("<i>Ann</i>", "A & B", on(0, 14, 5), false)};
    list.setPeople(model, tagged, calendar);
    ASSERT_EQ(list.groups().size(), 1);
    EXPECT_EQ(list.lineText(0, 0, QColor(0, 0, 0)),
              "&lt;i&gt;Ann&lt;/i&gt; <font color=\"#ff000000\">· A &amp; B</font>");
    // There is only group 0, so asking for group 1 gives an empty string instead of reading past
    // the end.
    EXPECT_EQ(list.lineText(1, 0, QColor(0, 0, 0)), QString());
}

} // namespace
} // namespace book_open_row_test
} // namespace brx
