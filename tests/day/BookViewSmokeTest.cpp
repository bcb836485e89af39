// The day book drawn offscreen over small days: an empty log, three past
// days, a day that ended clear, seven open items, with context search on
// and off. Keys go to its search field as the user types them; every page
// and the search are drawn, and the engine warns of nothing.

#include "day/BookView.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/DayWorld.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/QmlWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace book_view_smoke_test {
namespace {

using K = Activity::Kind;

// 2025-06-11 is a Wednesday.
Timestamp on(int offset, int h, int mi = 0) { return test::local(QDate(2025, 6, 11).addDays(offset), h, mi); }

// Ids come out as e1, e2 and so on, so a fixture has to give each of its entries a different
// number. The counterpart is the same throughout, which leaves the title to decide what the search
// finds.
Activity entry(int n, K kind, Timestamp at, const char* title) {
    Activity a;
    a.id = QStringLiteral("e%1").arg(n);
    a.at = at;
    a.kind = kind;
    a.title = QString::fromUtf8(title);
    a.counterpart = QStringLiteral("Ann Lee");
    return a;
}

// The window declares its book as required, so the state object has to be handed over while the
// window is being made. It is visible from the start because the test sends it real key clicks and
// checks the focus.
const char* const kQml = R"(import QtQuick
import Brenvix
Window {
    id: window
    required property var book
    width: 420; height: 600
    visible: true
    BookView { anchors.fill: parent; book: window.book }
})";

// Sends one key click for each byte, so the text has to be plain ASCII; a character of several
// bytes would arrive as several wrong keys.
void type(QWindow* window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

struct Fixture {
    const char* what;
    Timestamp now;
    std::function<void(AppModel&)> fill;
    bool contextSearch;
    // Today counts as one page. The three past days make 4 pages, and the fixture whose only entry
    // is from today makes 1.
    int pages; // how many pages the book holds
};

TEST(BookViewSmoke, EveryPageAndTheSearchDrawWithoutWarnings) {
    const Fixture fixtures[] = {
        {"an empty log", on(0, 12), [](AppModel&) {}, false, 1},
        {"three past days", on(0, 12),
         [](AppModel& m) {
             listState(m).setActivity({entry(1, K::sent, on(-1, 10), "Budget review"),
                                       entry(2, K::answered, on(-2, 10), "Hiring plan"),
                                       entry(3, K::markedDone, on(-3, 10), "budget notes")});
         },
         true, 4},
        {"a clear day after the wind-down", on(0, 19),
         [](AppModel& m) {
             listState(m).setActivity({entry(1, K::sent, on(0, 10), "Budget review"),
                                       entry(2, K::sent, on(-1, 10), "Hiring plan")});
             // The calendar is read when the fill runs, after the DayWorld has been made, and not
             // while the table is built. Noon stands for each day.
             const Calendar calendar = Calendar::current();
             dayState(m).setBrenvixDays({calendar.dayNumber(on(-1, 12)), calendar.dayNumber(on(0, 12))});
         },
         false, 2},
        {"seven open items", on(0, 12),
         [](AppModel& m) {
             std::vector<Loop> loops;
             for (int i = 0; i < 7; ++i) {
                 Loop l = test::rankedReply(QStringLiteral("g:%1").arg(i), 0.5, on(0, 9));
                 l.counterpart = QStringLiteral("Person %1").arg(i);
                 l.title = QStringLiteral("Budget question %1").arg(i);
                 loops.push_back(l);
             }
             coreState(m).setLoops(loops);
             listState(m).setActivity({entry(1, K::snoozed, on(0, 10), "Budget review")});
         },
         true, 1},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        test::DayWorld w("America/New_York");
        w.start(f.now);
        AppModel& m = *w.model;
        coreState(m).mutatePrefs([&](Preferences& p) {
            // Search runs under an agreement to share data.
            p.dataSharingAgreedAt = Timestamp{0};
            p.dataSharingVersion = 9;
            p.contextSearch = f.contextSearch;
        });
        f.fill(m);
        listState(m).setHistoryOpen(true);
        // The book is declared before the window that points to it, so it is destroyed after the
        // window.
        day::BookViewState book(m);
        test::QmlWindow win(kQml, {{QStringLiteral("book"), QVariant::fromValue(&book)}});
        ASSERT_TRUE(win.window) << win.error << win.warnings.join('\n').toStdString();
        QQuickItem* field = win.named("bookSearch");
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->hasActiveFocus()) << "the field takes the focus as the book comes";
        EXPECT_EQ(book.pageName(), "Today");

        // ← through every page to the oldest, then → back to today.
        for (int i = 1; i < f.pages + 1; ++i)
            QTest::keyClick(win.window, Qt::Key_Left);
        // The loop presses ← once more than there are pages to turn: with 4 pages, three presses
        // reach the oldest and the fourth has to leave it there. The way back then takes exactly
        // three presses of →.
        EXPECT_FALSE(book.hasEarlier());
        for (int i = 1; i < f.pages; ++i)
            QTest::keyClick(win.window, Qt::Key_Right);
        EXPECT_EQ(book.pageName(), "Today");

        // The text goes in as key clicks, so this also checks that the field passes its text on to
        // the book. With an empty log nothing is found, and the ↓ and return that follow must do
        // no harm.
        type(win.window, "budget");
        EXPECT_EQ(book.query(), "budget");
        QTest::keyClick(win.window, Qt::Key_Down);
        QTest::keyClick(win.window, Qt::Key_Return);
        // The letters join those already in the field, so the query now ends in "zz" and matches
        // no title.
        type(win.window, "zz");
        EXPECT_EQ(book.resultCount(), 0);
        book.setQuery(QString());
        EXPECT_TRUE(listState(m).historyOpen());
        if (f.contextSearch) {
            book.turnToChat();
            EXPECT_EQ(book.pageKind(), "chat");
            book.turnToDefault();
        }
        // Pending events run before the warnings are read, so that one raised by a queued update
        // is still counted. Escape comes last because it closes the book.
        QCoreApplication::processEvents();
        EXPECT_TRUE(win.warnings.isEmpty()) << win.warnings.join('\n').toStdString();
        QTest::keyClick(win.window, Qt::Key_Escape);
        EXPECT_FALSE(listState(m).historyOpen());
    }
}

} // namespace
} // namespace book_view_smoke_test
} // namespace brx
