// The day book in a narrow main window on a real X server, in the glass
// look, where it takes the list's place (the drop-down opens it in the main
// window): opening the history shows today with the search field holding
// the keyboard; ← turns to yesterday and → back; "budget" typed shows its
// results; Escape closes the book even while searching; a press on an open
// item closes the book and focuses that item in the list; a deck walk
// starting closes the book.
#include "day/BookView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/Deck.h"
#include "shell/MainWindowState.h"
#include "shell/WindowRegistry.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/WindowItems.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <optional>

namespace brx {
namespace {

using BookViewX11 = test::AppWindowsX11;

day::BookViewState* shownBook(QQuickWindow* window) {
    QQuickItem* view = test::itemNamed(window, QStringLiteral("bookView"));
    return view ? qobject_cast<day::BookViewState*>(view->property("book").value<QObject*>()) : nullptr;
}

TEST_F(BookViewX11, OpensOnTodayTurnsSearchesAndCloses) {
    test::ServedModel served(&secrets, home() + QStringLiteral("/data"));
    AppModel& model = *served.model;
    test::useFullLook(model);
    Loop card = test::rankedReply(QStringLiteral("gmail:1"), 0.9);
    card.title = QStringLiteral("Contract renewal");
    addLoop(model, card);
    markPlanStarted(model);
    const Timestamp now = coreState(model).exactNow;
    Activity yesterday;
    yesterday.id = QStringLiteral("a1");
    yesterday.at = now - 86400;
    yesterday.kind = Activity::Kind::sent;
    yesterday.counterpart = QStringLiteral("Ann Lee");
    yesterday.title = QStringLiteral("Budget review");
    listState(model).setActivity({yesterday});
    QQmlEngine engine;
    shell::WindowRegistry windows(engine, model);
    const test::OpenedMainWindow opened = test::openMainWindow(engine, windows);
    ASSERT_TRUE(opened.window && opened.state);
    QQuickWindow* window = opened.window;
    // Too narrow for the pane beside the list: the book takes the list's place.
    window->resize(500, 700);
    ASSERT_TRUE(test::pumpUntil([&] { return opened.state->width() == 500 && !opened.state->detailBeside(); }));

    const auto key = [this](unsigned long keysym) {
        press(keysym, true);
        press(keysym, false);
    };
    listState(model).setHistoryOpen(true);
    ASSERT_TRUE(test::pumpUntil([&] { return shownBook(window); }));
    day::BookViewState* book = shownBook(window);
    EXPECT_EQ(book->pageName(), "Today");
    ASSERT_TRUE(test::pumpUntil([&] { return book->fieldFocused(); }));

    key(XK_Left);
    ASSERT_TRUE(test::pumpUntil([&] { return book->pageName() == QStringLiteral("Yesterday"); }));
    key(XK_Right);
    ASSERT_TRUE(test::pumpUntil([&] { return book->pageName() == QStringLiteral("Today"); }));

    for (unsigned long letter : {XK_b, XK_u, XK_d, XK_g, XK_e, XK_t})
        key(letter);
    ASSERT_TRUE(test::pumpUntil([&] { return book->query() == QStringLiteral("budget"); }));
    EXPECT_EQ(book->resultCount(), 1);
    EXPECT_EQ(book->resultRows().rowCount(), 2) << "the day's heading and its entry";

    key(XK_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return !listState(model).historyOpen(); }));

    // A press on an open item of today's page.
    listState(model).setHistoryOpen(true);
    ASSERT_TRUE(test::pumpUntil([&] { return shownBook(window); }));
    // The row of the page that came, not of the one still leaving (which
    // takes no press).
    QQuickItem* row = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        row = test::itemNamed(window, QStringLiteral("bookOpenRow"));
        return row && row->height() > 0 && row->isEnabled();
    })) << "the card is still open";
    ASSERT_NE(coreState(model).focusedLoopID(), std::optional<QString>(QStringLiteral("gmail:1")));
    // The page comes in on the change motion: the row is pressed where it
    // stands once it has.
    ASSERT_TRUE(test::untilStill(row));
    const QPointF middle = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, middle.toPoint());
    ASSERT_TRUE(test::pumpUntil([&] { return !listState(model).historyOpen(); }));
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(QStringLiteral("gmail:1")));

    // A deck walk starting closes the book.
    listState(model).setHistoryOpen(true);
    ASSERT_TRUE(test::pumpUntil([&] { return shownBook(window); }));
    listState(model).setDeck(Deck{});
    EXPECT_TRUE(test::pumpUntil([&] { return !listState(model).historyOpen(); }));
}

} // namespace
} // namespace brx
