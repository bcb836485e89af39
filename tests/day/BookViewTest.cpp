// The day book in one column: its keys row by row, how it turns, searches,
// opens entries and closes, the names and date lines of its pages, and the
// today page's words. A Wednesday, New York time; US English and German.

#include "day/BookView.h"

#include "day/BookDayPage.h"
#include "day/BookEntries.h"
#include "day/BookToday.h"
#include "foundation/APIError.h"
#include "foundation/JsonReader.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Deck.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/Interactions.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace book_view_test {
namespace {

using P = Book::Page;
using K = Activity::Kind;

// 2025-06-11 is a Wednesday.
const QDate kWednesday(2025, 6, 11);
Timestamp on(int offset, int h, int mi = 0) { return test::local(kWednesday.addDays(offset), h, mi); }

// Takes the id as text, unlike a running number, so the expectations can name an entry: t for
// today, y for yesterday, m for Monday.
Activity entry(const char* id, K kind, Timestamp at, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = kind;
    a.title = QString::fromUtf8(title);
    a.counterpart = QStringLiteral("Ann Lee");
    return a;
}

// Today and two earlier days; "budget" is found on each of the past days.
struct OpenBook {
    // The world owns the model and the view refers to it. Members are destroyed in reverse order,
    // so the view goes first; keep the world above it.
    test::DayWorld world{"America/New_York"};
    AppModel* model = nullptr;
    std::unique_ptr<day::BookViewState> view;
    OpenBook() {
        world.start(on(0, 12));
        model = world.model.get();
        // A search for "budget" gives y1, y2 and m1, in that order, and the tables below count on
        // these positions. The mixed case in m1 also shows that case makes no difference.
        listState(*model).setActivity({entry("t1", K::sent, on(0, 10), "Lunch plans"),
                                       entry("y1", K::sent, on(-1, 15), "Budget review"),
                                       entry("y2", K::answered, on(-1, 9), "Budget numbers"),
                                       entry("m1", K::markedDone, on(-2, 11), "budget REVIEW notes")});
        listState(*model).setHistoryOpen(true);
        view = std::make_unique<day::BookViewState>(*model);
    }
};

// Each row starts with a fresh book, brings it to a starting state, sends one key and checks
// everything that key may change. The returned bool tells whether the book took the key; false
// leaves it to the search field.
TEST(BookView, KeysAsTheTableSays) {
    struct Case {
        const char* what;
        int turnsBack; // ← presses before, with the field empty
        const char* query;
        // A position in the results, counted from 0 without the day headings. It is reached by
        // pressing ↓ one time more than its value.
        int marked; // result marked before (-1: none)
        int key;
        bool handled;
        const char* page; // the page shown after
        int markedAfter;  // -1: none
        int openAfter;    // -1: none
        bool stillOpen;
    };
    const Case cases[] = {
        {"← turns to the earlier page", 0, "", -1, Qt::Key_Left, true, "Yesterday", -1, -1, true},
        {"← on the oldest page is taken and does nothing", 2, "", -1, Qt::Key_Left, true, "Monday", -1, -1, true},
        {"← with only spaces goes to the field", 0, "  ", -1, Qt::Key_Left, false, "Today", -1, -1, true},
        {"← while searching goes to the field", 0, "budget", -1, Qt::Key_Left, false, "Today", -1, -1, true},
        {"→ turns to the later page", 1, "", -1, Qt::Key_Right, true, "Today", -1, -1, true},
        {"→ on the newest page is taken and does nothing", 0, "", -1, Qt::Key_Right, true, "Today", -1, -1, true},
        {"→ with only spaces goes to the field", 1, " ", -1, Qt::Key_Right, false, "Yesterday", -1, -1, true},
        {"→ while searching goes to the field", 1, "budget", -1, Qt::Key_Right, false, "Yesterday", -1, -1, true},
        {"↓ without a search goes to the field", 0, "", -1, Qt::Key_Down, false, "Today", -1, -1, true},
        {"↑ with only spaces goes to the field", 0, "  ", -1, Qt::Key_Up, false, "Today", -1, -1, true},
        {"↓ marks the first result", 0, "budget", -1, Qt::Key_Down, true, "Today", 0, -1, true},
        {"↓ moves one down", 0, "budget", 0, Qt::Key_Down, true, "Today", 1, -1, true},
        {"↓ on the last result keeps it", 0, "budget", 2, Qt::Key_Down, true, "Today", 2, -1, true},
        {"↑ with nothing marked marks the first", 0, "budget", -1, Qt::Key_Up, true, "Today", 0, -1, true},
        {"↑ moves one up", 0, "budget", 2, Qt::Key_Up, true, "Today", 1, -1, true},
        {"↓ without results goes to the field", 0, "zebra", -1, Qt::Key_Down, false, "Today", -1, -1, true},
        {"↑ without results goes to the field", 0, "zebra", -1, Qt::Key_Up, false, "Today", -1, -1, true},
        {"return marks and opens the first result", 0, "budget", -1, Qt::Key_Return, true, "Today", 0, 0, true},
        {"return opens the marked result", 0, "budget", 1, Qt::Key_Enter, true, "Today", 1, 1, true},
        {"return without a search goes to the field", 0, "", -1, Qt::Key_Return, false, "Today", -1, -1, true},
        {"return without results goes to the field", 0, "zebra", -1, Qt::Key_Return, false, "Today", -1, -1, true},
        {"esc while searching closes the book", 0, "budget", 0, Qt::Key_Escape, true, "Today", 0, -1, false},
        {"esc with only spaces closes the book", 0, "  ", -1, Qt::Key_Escape, true, "Today", -1, -1, false},
        {"esc with an empty field closes the book", 1, "", -1, Qt::Key_Escape, true, "Yesterday", -1, -1, false},
        {"another key goes to the field", 0, "", -1, Qt::Key_A, false, "Today", -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenBook book;
        day::BookViewState& view = *book.view;
        // The turns come before the query is set, because ← turns the page only while the field is
        // empty. A turn that isn't taken stops the test, as the rest of the row would check the
        // wrong page.
        for (int i = 0; i < c.turnsBack; ++i)
            ASSERT_TRUE(view.handleKey(Qt::Key_Left, QString()));
        view.setQuery(QString::fromUtf8(c.query));
        // With -1 the loop does not run and nothing is marked. With 2 it presses ↓ three times,
        // marking y1, then y2, then m1.
        for (int i = 0; i <= c.marked; ++i)
            view.handleKey(Qt::Key_Down, view.query());
        // The results are copied before the key is sent, so the positions in the table refer to
        // the list as it stood then. A position of -1 becomes an empty id, and one beyond the list
        // throws instead of comparing with nothing.
        const std::vector<Activity> results = view.results();
        const auto idAt = [&](int i) { return i < 0 ? std::optional<QString>() : results.at(size_t(i)).id; };

        EXPECT_EQ(view.handleKey(c.key, view.query()), c.handled);
        EXPECT_EQ(view.pageName(), QString::fromUtf8(c.page));
        EXPECT_EQ(view.highlightedID(), idAt(c.markedAfter));
        EXPECT_EQ(view.expandedID(), idAt(c.openAfter));
        EXPECT_EQ(listState(*book.model).historyOpen(), c.stillOpen);
    }
}

// The query is given with spaces around it and in capitals, and still finds the three entries, so
// it is trimmed and matched without regard to case.
TEST(BookView, SearchGroupsByDayNewestFirst) {
    OpenBook book;
    day::BookViewState& view = *book.view;
    view.setQuery(QStringLiteral("  BUDGET "));
    ASSERT_TRUE(view.searching());
    // A heading row for each day, then its entries.
    const day::BookResultsModel& rows = view.resultRows();
    const auto at = [&](int row, int role) { return rows.data(rows.index(row), role); };
    using R = day::BookResultsModel::Role;
    // Two headings and three entries make five rows, while the result count below leaves the
    // headings out. The rows are: Yesterday, y1, y2, Monday, m1.
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(view.resultCount(), 3);
    EXPECT_EQ(at(0, R::title).toString(), "Yesterday");
    // Set on the topmost heading and not on the next one in row 3, so a view can treat the top of
    // the list differently.
    EXPECT_TRUE(at(0, R::first).toBool());
    EXPECT_EQ(at(1, R::entry).toMap().value("entryId").toString(), "y1");
    EXPECT_EQ(at(2, R::entry).toMap().value("entryId").toString(), "y2");
    EXPECT_EQ(at(3, R::kind).toString(), "heading");
    EXPECT_EQ(at(3, R::title).toString(), "Monday");
    EXPECT_FALSE(at(3, R::first).toBool());
    view.handleKey(Qt::Key_Down, view.query());
    view.handleKey(Qt::Key_Down, view.query());
    // Two presses mark the second result, at position 1 among the results. Its row is 2, because
    // the heading for Yesterday stands above it.
    EXPECT_EQ(view.highlightedRow(), 2);
    EXPECT_TRUE(at(2, R::entry).toMap().value("highlighted").toBool());
    EXPECT_FALSE(at(1, R::entry).toMap().value("highlighted").toBool());
    EXPECT_EQ(view.results().front().id, "y1");

    // The message quotes the query without its surrounding spaces.
    view.setQuery(QStringLiteral(" zebra "));
    EXPECT_EQ(view.resultRows().rowCount(), 0);
    EXPECT_EQ(view.noMatchText(), QString::fromUtf8("Nothing matches “zebra”."));
}

TEST(BookView, EditingClearsTheMarkTurningOnlyTheOpenedEntry) {
    OpenBook book;
    day::BookViewState& view = *book.view;
    view.setQuery(QStringLiteral("budget"));
    // Nothing is marked yet, so return both marks the first result and opens it.
    view.handleKey(Qt::Key_Return, view.query());
    ASSERT_EQ(view.expandedID(), "y1");
    view.handleKey(Qt::Key_Return, view.query());
    EXPECT_EQ(view.expandedID(), std::nullopt) << "return again closes it";
    view.handleKey(Qt::Key_Return, view.query());
    // The query is still in place here. Turning the page closes the opened entry but leaves the
    // mark on y1, since the list of results is the same.
    view.turnEarlier();
    EXPECT_EQ(view.expandedID(), std::nullopt);
    EXPECT_EQ(view.highlightedID(), "y1");
    // "Budget review" matches the longer query too, yet the mark goes: any edit clears it, whether
    // or not the marked entry is still found.
    view.setQuery(QStringLiteral("budget r"));
    EXPECT_EQ(view.highlightedID(), std::nullopt);

    // On a page, one entry at a time, and turning closes it.
    view.setQuery(QString());
    // The turn made during the search has already brought the book to Yesterday, so the page is a
    // day page. The query had to be emptied first, so that the opened entry is looked for on the
    // page and not among the results.
    auto* day = qobject_cast<day::BookDayModel*>(view.page());
    ASSERT_NE(day, nullptr);
    auto* entries = qobject_cast<day::BookEntriesModel*>(day->entries());
    // The entry is opened through the page's own model, not by a key, and the view has to report
    // the same id.
    entries->toggle(QStringLiteral("y2"));
    EXPECT_EQ(view.expandedID(), "y2");
    view.turnLater();
    EXPECT_EQ(view.pageName(), "Today");
    EXPECT_EQ(view.expandedID(), std::nullopt);
}

// At either end of the book the help text says why there is nothing to turn to; elsewhere it names
// the neighbouring page and its key. Two turns lead from Today over Yesterday to Monday, the
// oldest day in the log.
TEST(BookView, NeighboursAndTheirHelp) {
    OpenBook book;
    day::BookViewState& view = *book.view;
    EXPECT_FALSE(view.hasLater());
    EXPECT_EQ(view.laterHelp(), "This is the newest day");
    EXPECT_EQ(view.earlierHelp(), QString::fromUtf8("Back to Yesterday (←)"));
    view.turnEarlier();
    view.turnEarlier();
    EXPECT_FALSE(view.hasEarlier());
    EXPECT_EQ(view.earlierHelp(), "Zozazo goes back no further");
    EXPECT_EQ(view.laterHelp(), QString::fromUtf8("Forward to Yesterday (→)"));
}

// The page list follows what makes it, not only the log: the week's
// review arriving with a reply heard back on the week's last work day, and
// midnight moving today into the past.
TEST(BookView, ThePagesFollowTheWeeksReviewAndMidnight) {
    OpenBook book;
    day::BookViewState& view = *book.view;
    // Monday to Wednesday: this Wednesday ends the work week.
    coreState(*book.model).mutatePrefs([](Preferences& p) { p.workDays = {2, 3, 4}; });
    // The reply heard back on Tuesday gives the week something to review. Neither change touches
    // the activity log, which is the point of this test.
    listState(*book.model).setInteractions({test::answeredReply(on(-1, 10))});
    QCoreApplication::processEvents();
    // Before this, Today was the newest page. The week's page now stands after it, and the book
    // has not turned there by itself.
    EXPECT_EQ(view.laterHelp(), QString::fromUtf8("Forward to Your week (→)"));

    // One minute past midnight on Thursday. The book stays on Today, which now means Thursday, and
    // the page before it is Wednesday, whose entry t1 was on the Today page until now.
    test::setNow(*book.model, on(1, 0, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.pageName(), "Today");
    EXPECT_EQ(view.earlierHelp(), QString::fromUtf8("Back to Yesterday (←)")) << "Wednesday has its page now";
    view.turnEarlier();
    EXPECT_EQ(view.dateLine(), "Wednesday, June 11");
}

TEST(BookView, ChatOnlyWhileContextSearchIsAllowed) {
    OpenBook book;
    day::BookViewState& view = *book.view;
    coreState(*book.model).mutatePrefs([](Preferences& p) {
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.showsChatButton());
    view.turnToChat();
    EXPECT_EQ(view.pageKind(), "chat");
    // The chat has no page model behind it, so a caller has to expect null here. The book also
    // leaves ↓ alone on this page.
    EXPECT_EQ(view.page(), nullptr);
    EXPECT_FALSE(view.showsChatButton()) << "not while turned there";
    EXPECT_FALSE(view.handleKey(Qt::Key_Down, QString()));

    // Permission is taken back while the book is turned to the chat. The view must not stay on a
    // page that is no longer allowed, so it falls back to today without being told to turn.
    coreState(*book.model).mutatePrefs([](Preferences& p) {
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
        p.contextSearch = false;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.showsChatButton());
    EXPECT_EQ(view.pageKind(), "today");
    view.turnToDefault();
    EXPECT_EQ(view.pageKind(), "today");
}

// On a Monday the week's meetings, read after the book opened, bring the
// morning page with its week-ahead line.
TEST(BookView, TheWeeksMeetingsBringTheMorningPage) {
    // This test needs a Monday and an empty log, so it makes its own world in place of OpenBook.
    // Two days before the Wednesday is Monday, June 9, and the book has only its Today page at
    // first.
    test::DayWorld world{"America/New_York"};
    world.start(on(-2, 12));
    day::BookViewState view(*world.model);
    ASSERT_FALSE(view.hasEarlier());
    dayState(*world.model).setWeekMeetings({test::halfHourMeeting(QStringLiteral("sync"), on(-1, 10))});
    // The new page need not be there as soon as the meetings are set, so the test runs the event
    // loop until it appears, for one second at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.hasEarlier(); }, 1000));
    EXPECT_EQ(view.earlierHelp(), QString::fromUtf8("Back to This morning (\u2190)"));
}

// Setting a deck closes the book, but clearing it does not, so a book opened while a deck is there
// stays open when the deck ends.
TEST(BookView, StartingADeckClosesTheBookEndingOneDoesNot) {
    OpenBook book;
    listState(*book.model).setDeck(Deck{});
    EXPECT_FALSE(listState(*book.model).historyOpen());
    listState(*book.model).setHistoryOpen(true);
    listState(*book.model).setDeck(std::nullopt);
    EXPECT_TRUE(listState(*book.model).historyOpen());
}

// The page the model turned to has to be forgotten on closing; otherwise it would still be set
// when the book is next opened.
TEST(BookView, ClosingClearsWhereTheModelTurned) {
    OpenBook book;
    listState(*book.model).setBookTurnedTo(P::of(P::Kind::week));
    book.view->close();
    EXPECT_FALSE(listState(*book.model).historyOpen());
    EXPECT_EQ(listState(*book.model).bookTurnedTo(), std::nullopt);
}

TEST(BookView, NamesAndDateLinesInEnglishAndGerman) {
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        QLocale locale;
        P page;
        const char* name;
        const char* dateLine;
    };
    // The world sets the clock and the zone before the current calendar is read, and has to stay
    // for the whole loop.
    test::DayWorld w("America/New_York");
    w.start(on(0, 12));
    const Calendar calendar = Calendar::current();
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), P::of(P::Kind::today), "Today", "Wednesday, June 11"},
        {QLocale(QLocale::English, QLocale::UnitedStates), P::onDay(on(-2, 0)), "Monday", "Monday, June 9"},
        // The US week starts on Sunday, the German one on Monday.
        {QLocale(QLocale::English, QLocale::UnitedStates), P::of(P::Kind::week), "Your week", "Jun 8 – Jun 11"},
        {german, P::of(P::Kind::morning), "This morning", "Mittwoch, 11. Juni"},
        {german, P::of(P::Kind::week), "Your week", "9. Juni – 11. Juni"},
        {german, P::onDay(on(-1, 0)), "Yesterday", "Dienstag, 10. Juni"},
    };
    // The names are the same English words under both locales, while the date lines follow the
    // locale. The week line runs from the locale's first day of the week to today: from June 8 in
    // the US, from June 9 in Germany.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateLine);
        // Lasts for one row, so each row starts from the locale that was set before the loop.
        test::ScopedLocale locale(c.locale);
        EXPECT_EQ(day::bookPageName(c.page, on(0, 12), calendar), QString::fromUtf8(c.name));
        EXPECT_EQ(day::bookPageDateLine(c.page, on(0, 12), calendar), QString::fromUtf8(c.dateLine));
    }
}

// The arguments are how many came in, the tally and how many are still open. Tally parts keep
// their order and are left out when there are none; 1 takes "needs", 3 takes "need", and 0 becomes
// "nothing left".
TEST(BookToday, CameInLine) {
    const std::vector<Book::Number> tally{{2, "sent"}, {1, "done"}};
    EXPECT_EQ(day::cameInLine(4, tally, 3), QString::fromUtf8("4 came in · 2 sent · 1 done · 3 still need you"));
    EXPECT_EQ(day::cameInLine(4, {}, 1), QString::fromUtf8("4 came in · 1 still needs you"));
    EXPECT_EQ(day::cameInLine(0, {}, 0), QString::fromUtf8("0 came in · nothing left"));
    EXPECT_EQ(day::cameInLine(2, tally, 0), QString::fromUtf8("2 came in · 2 sent · 1 done · nothing left"));
}

// The first number is how many closed on their own, the second how many there were. Equal numbers
// give the "all" wording, with a singular for one of one; 0 gives no line at all.
TEST(BookToday, ClosedOnTheirOwnFiguresAndShowMore) {
    EXPECT_EQ(day::closedOnItsOwnLine(3, 3), "All of them closed on their own.");
    EXPECT_EQ(day::closedOnItsOwnLine(1, 1), "It closed on its own.");
    EXPECT_EQ(day::closedOnItsOwnLine(2, 5), "2 of these closed on their own.");
    EXPECT_EQ(day::closedOnItsOwnLine(0, 5), std::nullopt);

    day::DayReview review;
    EXPECT_TRUE(day::dayFigures(review).empty()) << "all five zero: the tally line instead";
    EXPECT_TRUE(day::dayFigures(std::nullopt).empty());
    review.promisesKept = 1;
    review.replies = 2;
    // Figures that are zero are left out, so two remain of the five. Their order is fixed by the
    // function: replies come first, although promises were set first here.
    const std::vector<day::DayFigure> one = day::dayFigures(review);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].label, "sent");
    EXPECT_EQ(one[1].label, "promise kept");
    review.promisesKept = 2;
    EXPECT_EQ(day::dayFigures(review)[1].label, "promises kept");

    // Six rows show while the list is folded. Six open items therefore need no button, seven leave
    // 1 hidden and nine leave 3; once all are shown, the same button offers to fold them again.
    EXPECT_EQ(day::showMore(6, false), std::nullopt);
    EXPECT_EQ(day::showMore(7, false), (day::ShowMore{"Show 1 more", "Show everything still open"}));
    EXPECT_EQ(day::showMore(9, false), (day::ShowMore{"Show 3 more", "Show everything still open"}));
    EXPECT_EQ(day::showMore(7, true), (day::ShowMore{"Show fewer", "Show only the first 6"}));
}

TEST(BookToday, SevenOpenShowSixThenAll) {
    test::DayWorld w("America/New_York");
    w.start(on(0, 12));
    AppModel& m = *w.model;
    std::vector<Loop> loops;
    // The hours run 9, 10, 11 and start over, so several of the items share a time.
    for (int i = 0; i < 7; ++i)
        loops.push_back(test::rankedReply(QStringLiteral("g:%1").arg(i), 0.5, on(0, 9 + i % 3)));
    coreState(m).setLoops(loops);
    day::BookTodayModel page(m);
    EXPECT_EQ(page.openCount(), "7");
    EXPECT_EQ(page.openShown(), 6);
    // The model hands out all seven rows even while six show. The fold is only the number in
    // openShown, which the view has to respect.
    EXPECT_EQ(page.openRows().size(), 7);
    EXPECT_EQ(page.showMoreTitle(), "Show 1 more");
    // The rows stay as they are, so the view folds the seventh open.
    QSignalSpy remade(&page, &day::BookTodayModel::openRowsChanged);
    page.toggleShowsAll();
    page.refresh();
    EXPECT_EQ(remade.count(), 0);
    EXPECT_EQ(page.openShown(), 7);
    EXPECT_EQ(page.showMoreTitle(), "Show fewer");
    // The log is empty, so the count of entries is an empty text and not "0".
    EXPECT_EQ(page.entriesCount(), QString());
    EXPECT_FALSE(page.showsClosing()) << "before wind-down";
}

} // namespace
} // namespace book_view_test
} // namespace brx
