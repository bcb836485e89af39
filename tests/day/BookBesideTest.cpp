// The day book's side panes of today and of a past day: their words, the
// still-open rows and their button, the closing block by the wind-down
// test, what the left column holds, the past day's pill, the expanded entry
// they share with the page pane, and the views offscreen with the fixture
// days. A Friday, New York time; US English and German; wind-down 16:30.

#include "day/BookBeside.h"
#include "day/LeftOutLine.h"

#include "day/BookEntries.h"
#include "day/BookPageBeside.h"
#include "day/CheckedRows.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedLocale.h"
#include "triage/DayWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace book_beside_test {
namespace {

// Every moment in these tests is counted from this fixed day, so the results don't depend on the
// date of the run: offset -1 is Thursday 12 June and -3 is Tuesday 10 June.
const QDate kFriday(2025, 6, 13);
// The offset moves whole calendar days and h:mi is the time on that day's clock, so on(-1, 10) is
// 10:00 on Thursday. SmallLines calls this with no DayWorld, which works because it only compares
// moments an hour or a second away from its own wind-down.
Timestamp on(int offset, int h, int mi = 0) { return test::local(kFriday.addDays(offset), h, mi); }

// The title is the same for every entry, so the tests tell entries apart by id, kind and time
// alone.
Activity entry(const QString& id, Activity::Kind kind, Timestamp at) {
    Activity a;
    a.id = id;
    a.at = at;
    a.kind = kind;
    a.title = QStringLiteral("Budget review");
    return a;
}

// The number makes the card's id, so two cards in one list need different numbers. The 0.5 rank is
// shared, which leaves the received time and the number as the only differences.
Loop openCard(int n, Timestamp received) {
    Loop l = test::rankedReply(QStringLiteral("g:open%1").arg(n), 0.5, received);
    l.title = QStringLiteral("Question %1").arg(n);
    l.counterpart = QStringLiteral("Ann Lee");
    return l;
}

// The row's detail is the card's title.
Loop closedCard(const char* id, Timestamp closedAt, const char* title) {
    Loop l = test::loop(QString::fromLatin1(id), Loop::Kind::promise);
    l.status = Loop::Status::done;
    // This moment is what the closed row prints as its time: 15:42 comes out as 3:42 PM in the US
    // case.
    l.closedAt = closedAt;
    l.resolution = QStringLiteral("Marked done");
    l.title = QString::fromUtf8(title);
    l.counterpart = QStringLiteral("Ann Lee");
    // Received three days before it was closed, the card counts as closed today but not as one
    // that came in today. TodayPaneLines relies on this for its "1 came in".
    l.receivedAt = closedAt - 86400 * 3;
    return l;
}

// Cards arrive a minute apart from 8:00 on the Friday, so seven of them span 8:00 to 8:06. A count
// of 0 gives an empty list, which the closing and fixture tests use for a day with nothing open.
std::vector<Loop> openCards(int count) {
    std::vector<Loop> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(openCard(i, on(0, 8, i)));
    return cards;
}

TEST(BookBeside, SmallLines) {
    struct Almost {
        qsizetype n;
        const char* sentence;
    };
    // One card has a sentence of its own, two and three are spelled out, and digits start at 4, so
    // the table holds both sides of that change.
    for (const Almost& c : {Almost{1, "Leave it for tomorrow and the day is done."},
                            Almost{2, "Leave the two for tomorrow and the day is done."},
                            Almost{3, "Leave the three for tomorrow and the day is done."},
                            Almost{4, "Leave the 4 for tomorrow and the day is done."},
                            Almost{12, "Leave the 12 for tomorrow and the day is done."}})
        EXPECT_EQ(day::bookAlmostSentence(c.n), c.sentence) << c.n;

    struct Expand {
        qsizetype count;
        bool showsAll;
        qsizetype shown;
        const char* title; // empty: no button
        const char* help;
    };
    // Six rows is the limit: 6 cards need no button, 7 hide 7 - 6 = 1 and 9 hide 3. Once all 9 are
    // shown, the button offers the way back instead.
    for (const Expand& c : {Expand{6, false, 6, "", ""}, Expand{7, false, 6, "Show 1 more", "Show everything still open"},
                            Expand{9, false, 6, "Show 3 more", "Show everything still open"},
                            Expand{9, true, 9, "Show fewer", "Show only the first 6"}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(day::bookOpenShown(c.count, c.showsAll), c.shown);
        const std::optional<day::BookExpandButton> button = day::bookExpandButton(c.count, c.showsAll);
        // Qt treats a null QString as equal to an empty one, so the table's empty title matches a
        // button that isn't there.
        EXPECT_EQ(button ? button->title : QString(), QString::fromLatin1(c.title));
        EXPECT_EQ(button ? button->help : QString(), QString::fromLatin1(c.help));
    }

    // The limit includes 620 itself: half a pixel less stacks the columns. The constant on the
    // last of these lines has to stay at 620 or above.
    EXPECT_FALSE(day::bookColumnsSideBySide(619.5));
    EXPECT_TRUE(day::bookColumnsSideBySide(620));
    EXPECT_TRUE(day::bookColumnsSideBySide(day::kBookColumnsFirstWidth));

    const Timestamp windDown = on(0, 16, 30);
    struct Wound {
        std::optional<bool> override;
        Timestamp now;
        bool woundDown;
    };
    // Without an override the clock decides, and the wind-down moment itself already counts. An
    // override beats the clock both ways: true an hour early winds the day down, false an hour
    // late keeps it going.
    for (const Wound& c : {Wound{std::nullopt, windDown - 1, false}, Wound{std::nullopt, windDown, true},
                           Wound{true, windDown - 3600, true}, Wound{false, windDown + 3600, false}})
        EXPECT_EQ(day::bookWoundDown(c.override, c.now, windDown), c.woundDown) << (c.now - windDown);

    // The first flag alone brings the celebration and the second alone the almost block. Both set
    // together is a case this test leaves open.
    EXPECT_EQ(day::bookClosing(true, false), day::BookClosing::celebration);
    EXPECT_EQ(day::bookClosing(false, true), day::BookClosing::almost);
    EXPECT_EQ(day::bookClosing(false, false), day::BookClosing::nothing);

    EXPECT_EQ(day::bookNumbersText({{4, QStringLiteral("came in")}, {2, QStringLiteral("sent")}}),
              QStringLiteral("4 came in \u00B7 2 sent"));
}

// The today pane's lines in both locales: the numbers, a closed card's row
// (its time, a detail of blanks left out), and the quiet line.
TEST(BookBeside, TodayPaneLines) {
    struct Case {
        QLocale locale;
        const char* time;
    };
    // The US time has a narrow no-break space (U+202F) before PM, not a plain space, so an
    // expected text typed with an ordinary space would fail.
    for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), "3:42\u202FPM"},
                          Case{QLocale(QLocale::German, QLocale::Germany), "15:42"}}) {
        SCOPED_TRACE(c.locale.name().toStdString());
        test::DayWorld w("America/New_York");
        // The locale changes only the form of the time. The sentences and headings below are
        // expected in English in both cases.
        const test::ScopedLocale locale(c.locale);
        w.start(on(0, 16));
        AppModel& m = *w.model;
        {
            // This pane covers the day before anything happened, and its block ends before the
            // cards are set, so the second pane is built from the new list. With nothing to count,
            // the numbers still say "0 came in" rather than going blank.
            day::BookTodayBesideModel pane(m, nullptr);
            EXPECT_EQ(pane.numbersText(), "0 came in");
            EXPECT_EQ(pane.leftHeading(), "What went out");
            EXPECT_EQ(pane.quietText(), "Nothing yet today. What you send and close shows here.");
            EXPECT_TRUE(pane.closedRows().isEmpty());
            EXPECT_FALSE(pane.showsOpen());
            EXPECT_FALSE(pane.showsClosing());
        }
        coreState(m).setLoops({closedCard("g:deck", on(0, 15, 42), " \n "), openCard(1, on(0, 9))});
        day::BookTodayBesideModel pane(m, nullptr);
        // The one that came in is the open card received at 9:00. The closed card arrived three
        // days earlier and adds nothing here.
        EXPECT_EQ(pane.numbersText(), QString::fromUtf8("1 came in \u00B7 1 still open"));
        ASSERT_EQ(pane.closedRows().size(), 1);
        const QVariantMap row = pane.closedRows().front().toMap();
        EXPECT_EQ(row.value("time").toString(), QString::fromUtf8(c.time));
        EXPECT_EQ(row.value("detail").toString(), QString());
        EXPECT_EQ(pane.quietText(), QString());
        EXPECT_TRUE(pane.showsOpen());

        // Entries of today take the column's place even with closed cards.
        listState(m).setActivity({entry(QStringLiteral("e1"), Activity::Kind::markedDone, on(0, 15))});
        // The same pane is refreshed rather than rebuilt, so it has to switch its left column from
        // closed cards to entries. The closed card is still in the list, yet its rows must go.
        pane.refresh();
        EXPECT_EQ(pane.leftHeading(), "What you did");
        EXPECT_TRUE(pane.showsEntries());
        EXPECT_TRUE(pane.closedRows().isEmpty());
    }
}

TEST(BookBeside, StillOpenRowsAndTheirButton) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 11));
    AppModel& m = *w.model;
    coreState(m).setLoops(openCards(7));
    day::BookTodayBesideModel pane(m, nullptr);
    EXPECT_EQ(pane.openShown(), 6);
    EXPECT_EQ(pane.expandTitle(), "Show 1 more");
    pane.toggleShowsAllOpen();
    EXPECT_EQ(pane.openShown(), 7);
    EXPECT_EQ(pane.expandTitle(), "Show fewer");
    EXPECT_EQ(pane.expandHelp(), "Show only the first 6");
    pane.toggleShowsAllOpen();
    EXPECT_EQ(pane.openShown(), 6);

    // The second toggle left the pane collapsed, so this checks the exact limit: six cards fill
    // the six rows and the button disappears.
    coreState(m).setLoops(openCards(6));
    pane.refresh();
    EXPECT_EQ(pane.openShown(), 6);
    EXPECT_FALSE(pane.showsExpand());
}

TEST(BookBeside, TheClosingBlockFollowsTheWindDown) {
    struct Case {
        const char* what;
        int h, mi;
        std::optional<bool> override;
        int open;
        bool closing;
        const char* block;
    };
    // The first two cases sit one minute either side of the 16:30 wind-down. The next two set the
    // override against the clock, and the last has no open cards, which turns the closing block
    // into the celebration.
    const Case cases[] = {
        {"before the wind-down", 16, 29, std::nullopt, 2, false, "nothing"},
        {"at the wind-down", 16, 30, std::nullopt, 2, true, "almost"},
        {"ended early by hand", 14, 0, true, 3, true, "almost"},
        {"taken back after its time", 18, 0, false, 2, false, "nothing"},
        {"nothing left", 17, 0, std::nullopt, 0, true, "celebration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::DayWorld w("America/New_York");
        w.start(on(0, c.h, c.mi));
        AppModel& m = *w.model;
        coreState(m).setLoops(openCards(c.open));
        if (c.override) {
            dayState(m).setShutdownOverride(c.override);
            // The override is stored together with the number of the day it was made on. Both are
            // set here, from the model's own clock, so that it counts for the day under test.
            dayState(m).setShutdownOverrideDay(Calendar::current().dayNumber(coreState(m).exactNow));
        }
        day::BookTodayBesideModel pane(m, nullptr);
        EXPECT_EQ(pane.showsClosing(), c.closing);
        // The block's name is compared only while the closing shows, so "nothing" in the table is
        // there for the reader and is never checked against the pane.
        if (c.closing) {
            EXPECT_EQ(pane.closing(), c.block);
        }
        if (c.open == 3 && c.closing) {
            EXPECT_EQ(pane.almostSentence(), "Leave the three for tomorrow and the day is done.");
        }
        if (!c.closing) {
            EXPECT_FALSE(pane.showsPicker());
        }
    }
}

// A clear list shows the checked words under the numbers, with the rows of
// what was learned; the page pane hands the rows its way into Settings.
TEST(BookBeside, AClearListShowsTheCheckedWords) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 11));
    AppModel& m = *w.model;
    coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    day::BookTodayBesideModel pane(m, nullptr);
    ASSERT_TRUE(pane.allClear());
    // The expected words come from the same function for this model, so the next check is needed:
    // without it, two empty strings would pass.
    EXPECT_EQ(pane.checkedLine(), triage::checkedText(m));
    EXPECT_FALSE(pane.checkedLine().isEmpty());
    // The checked words lead the left-out line.
    EXPECT_EQ(pane.leftOut()->lead(), pane.checkedLine());
    EXPECT_EQ(pane.leftOut()->emptyText(), pane.checkedLine() + QStringLiteral(" · nothing left out"));
    // A single open card is enough to take away both the checked words and the lead of the
    // left-out line.
    coreState(m).setLoops(openCards(1));
    pane.refresh();
    EXPECT_FALSE(pane.allClear());
    EXPECT_TRUE(pane.checkedLine().isEmpty());
    EXPECT_TRUE(pane.leftOut()->lead().isEmpty());

    listState(m).setHistoryOpen(true);
    day::BookPageBesideModel page(m);
    ASSERT_TRUE(page.today());
    EXPECT_FALSE(page.today()->checkedRows()->canOpenSettings());
    int opened = 0;
    // The page's today pane already exists at this point, so the callback has to reach rows that
    // were made earlier. Until then they report that Settings can't be opened.
    page.setOpenSettings([&] { ++opened; });
    EXPECT_TRUE(page.today()->checkedRows()->canOpenSettings());
    // Opening what was learned does two things: it calls the callback once and selects the general
    // tab.
    page.today()->checkedRows()->openLearned();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(listState(m).settingsTab(), "general");
}

TEST(BookBeside, PastDayPane) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 11));
    AppModel& m = *w.model;
    listState(m).setActivity({entry(QStringLiteral("e1"), Activity::Kind::replied, on(-1, 10)),
                              entry(QStringLiteral("e2"), Activity::Kind::markedDone, on(-1, 12))});
    // Days are kept as day numbers, so noon on Tuesday marks the whole of that day. The pane for
    // that Tuesday, made from its midnight, finds it, and yesterday's doesn't.
    dayState(m).setBrenvixDays({Calendar::current().dayNumber(on(-3, 12))});

    day::BookDayBesideModel yesterday(m, on(-1, 0), nullptr);
    // The reply counts as sent and the card marked done as done. A past day without entries has an
    // empty text instead, unlike today's pane with its "0 came in".
    EXPECT_EQ(yesterday.numbersText(), QString::fromUtf8("1 sent \u00B7 1 done"));
    EXPECT_TRUE(yesterday.showsEntries());
    EXPECT_FALSE(yesterday.reachedBrenvix());

    day::BookDayBesideModel quiet(m, on(-3, 0), nullptr);
    EXPECT_EQ(quiet.numbersText(), QString());
    EXPECT_FALSE(quiet.showsEntries());
    EXPECT_TRUE(quiet.reachedBrenvix());
}

// The page pane's slot: a press writes it, a pane made later opens that
// entry, and emptying the slot closes it.
TEST(BookBeside, TheExpandedEntryIsThePagePanes) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 11));
    AppModel& m = *w.model;
    listState(m).setActivity({entry(QStringLiteral("e1"), Activity::Kind::replied, on(-1, 10)),
                              entry(QStringLiteral("e2"), Activity::Kind::markedDone, on(0, 9))});
    // The slot is shared, so the expanded id outlives the pane that wrote it: the first pane is
    // gone at the end of the block below, and later panes read the id when they are made.
    auto slot = std::make_shared<std::optional<QString>>();
    {
        day::BookDayBesideModel day(m, on(-1, 0), slot);
        day.entries()->toggle(QStringLiteral("e1"));
        EXPECT_EQ(*slot, QStringLiteral("e1"));
    }
    // Today does not hold it: it stays the pane's.
    day::BookTodayBesideModel today(m, slot);
    EXPECT_EQ(today.entries()->expandedID(), QString());
    // If today's pane cleared an id it doesn't hold, going back to yesterday would find e1 closed.
    EXPECT_EQ(*slot, QStringLiteral("e1"));
    day::BookDayBesideModel again(m, on(-1, 0), slot);
    EXPECT_EQ(again.entries()->expandedID(), "e1");
    slot->reset();
    // The slot was emptied from outside the pane, and this call makes the pane take over the
    // change.
    again.followExpanded();
    EXPECT_EQ(again.entries()->expandedID(), QString());
}

// The fixture days offscreen, in both panes: no warning.
TEST(BookBeside, ViewsShowEveryFixtureDayWithoutWarnings) {
    struct Fixture {
        const char* what;
        int entriesBack; // days with entries before today
        int open;
        bool clear;
    };
    const Fixture fixtures[] = {
        {"an empty log", 0, 0, false},
        {"three past days", 3, 2, false},
        {"a clear day", 1, 0, true},
        {"seven open items", 0, 7, false},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        test::DayWorld w("America/New_York");
        // At 17:00 the wind-down has passed, so the views are also drawn with their closing block.
        w.start(on(0, 17));
        AppModel& m = *w.model;
        std::vector<Activity> log;
        // Three days back gives four entries, e0 for today to e3. With 0 the inner test keeps even
        // today's entry out, so the log is truly empty.
        for (int d = 0; d <= f.entriesBack; ++d)
            if (f.entriesBack > 0)
                log.push_back(entry(QStringLiteral("e%1").arg(d), Activity::Kind::replied, on(-d, 10)));
        listState(m).setActivity(log);
        coreState(m).setLoops(openCards(f.open));
        if (f.clear) dayState(m).setBrenvixDays({Calendar::current().dayNumber(on(0, 12))});
        // Both panes are declared before the window and so are destroyed after it, which keeps the
        // pointers handed to QML valid for as long as its bindings exist.
        day::BookTodayBesideModel today(m, nullptr);
        day::BookDayBesideModel past(m, on(-1, 0), nullptr);
        test::QmlWindow shown(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var today
    required property var past
    width: 900; height: 900; visible: true
    Column {
        width: 840; x: 30
        spacing: 30
        BookTodayBeside { width: parent.width; pane: win.today }
        BookDayBeside { width: parent.width; pane: win.past }
    }
})",
                              {{QStringLiteral("today"), QVariant::fromValue(&today)},
                               {QStringLiteral("past"), QVariant::fromValue(&past)}});
        ASSERT_TRUE(shown.window) << shown.error;
        // Warnings can also come from work done after loading, such as layout, so the event loop
        // runs briefly before they are counted.
        QTest::qWait(20);
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
    }
}

} // namespace
} // namespace book_beside_test
} // namespace brx
