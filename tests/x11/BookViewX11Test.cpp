// The day book in the tray's drop-down on a real X server, in the glass
// look: opening the history shows today with the search field holding the
// keyboard; ← turns to yesterday and → back; "budget" typed shows its
// results; Escape closes the book even while searching; a
// press on an open item closes the book and focuses that item in the list;
// a deck walk starting closes the book.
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
#include "shell/DropDownPanel.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <optional>

namespace brx {
namespace {

using BookViewX11 = test::AppWindowsX11;

day::BookViewState* shownBook(shell::DropDownPanel& panel) {
    auto* view = panel.rootObject() ? panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("bookView")) : nullptr;
    return view ? qobject_cast<day::BookViewState*>(view->property("book").value<QObject*>()) : nullptr;
}

TEST_F(BookViewX11, OpensOnTodayTurnsSearchesAndCloses) {
    test::ServedModel served(&secrets, home() + QStringLiteral("/data"));
    AppModel& model = *served.model;
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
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
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::DropDownPanel panel(model, &engine);
    panel.showBeside(QRect(20, 20, 1, 1));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    const auto key = [this](unsigned long keysym) {
        press(keysym, true);
        press(keysym, false);
    };
    listState(model).setHistoryOpen(true);
    QTRY_VERIFY(shownBook(panel));
    day::BookViewState* book = shownBook(panel);
    EXPECT_EQ(book->pageName(), "Today");
    QTRY_VERIFY(book->fieldFocused());

    key(XK_Left);
    QTRY_COMPARE(book->pageName(), QStringLiteral("Yesterday"));
    key(XK_Right);
    QTRY_COMPARE(book->pageName(), QStringLiteral("Today"));

    for (unsigned long letter : {XK_b, XK_u, XK_d, XK_g, XK_e, XK_t})
        key(letter);
    QTRY_COMPARE(book->query(), QStringLiteral("budget"));
    EXPECT_EQ(book->resultCount(), 1);
    EXPECT_EQ(book->resultRows().rowCount(), 2) << "the day's heading and its entry";

    key(XK_Escape);
    QTRY_VERIFY(!listState(model).historyOpen());

    // A press on an open item of today's page.
    listState(model).setHistoryOpen(true);
    QTRY_VERIFY(shownBook(panel) && panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("bookOpenRow")));
    QQuickItem* row = panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("bookOpenRow"));
    QTRY_VERIFY(row->isVisible() && row->height() > 0);
    const QPointF middle = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, middle.toPoint());
    QTRY_VERIFY(!listState(model).historyOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), std::optional<QString>(QStringLiteral("gmail:1")));

    // A deck walk starting closes the book.
    listState(model).setHistoryOpen(true);
    QTRY_VERIFY(shownBook(panel));
    listState(model).setDeck(Deck{});
    QTRY_VERIFY(!listState(model).historyOpen());
}

} // namespace
} // namespace brx
