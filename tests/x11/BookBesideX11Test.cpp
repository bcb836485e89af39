// The day book beside the list in the real main window on an X server, in
// the glass look: History shows the index in the list panel and today's
// page beside it; Find puts the keys in the index's field, where ↓ turns
// the page pane to the day before and ↑ back; "budget" typed shows its
// results under their days; the page pane's own button turns the book and
// the index follows; Escape empties the field and a second one closes the
// book, and the list comes back.
#include "day/BookIndex.h"
#include "day/BookPageBeside.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/MenuState.h"
#include "panel/PanelPages.h"
#include "panel/PanelView.h"
#include "shell/MainWindowState.h"
#include "shell/WindowRegistry.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/x11/AppWindowsX11.h"

#include <QAbstractItemModel>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace brx {
namespace {

using BookBesideX11 = test::AppWindowsX11;

Activity entry(const char* id, Timestamp at, const char* title) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = Activity::Kind::replied;
    a.counterpart = QStringLiteral("Ann Lee");
    a.title = QString::fromLatin1(title);
    return a;
}

TEST_F(BookBesideX11, TheIndexInThePanelTurnsThePageBesideTheList) {
    test::ServedModel served(&secrets, home() + QStringLiteral("/data"));
    AppModel& model = *served.model;
    test::useFullLook(model);
    addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
    markPlanStarted(model);
    const Timestamp now = coreState(model).exactNow;
    listState(model).setActivity({entry("today", now - 60, "Budget review"),
                                  entry("yesterday", now - 86400, "Budget numbers"),
                                  entry("before", now - 3 * 86400, "Hiring plan")});
    QQmlEngine engine;
    shell::WindowRegistry windows(engine, model);
    const test::OpenedMainWindow opened = test::openMainWindow(engine, windows);
    ASSERT_TRUE(opened.window && opened.state);
    shell::MainWindowState& state = *opened.state;
    const auto key = [this](unsigned long keysym) {
        press(keysym, true);
        press(keysym, false);
    };
    const auto named = [&](const char* name) {
        return opened.window->findChild<QQuickItem*>(QString::fromLatin1(name));
    };

    listState(model).setHistoryOpen(true);
    ASSERT_TRUE(test::pumpUntil([&] { return state.paneShows() == QStringLiteral("book"); }));
    ASSERT_TRUE(state.listPanel());
    ASSERT_TRUE(test::pumpUntil([&] { return state.listPanel()->pages()->page() == QStringLiteral("bookIndex"); }));
    auto* index = qobject_cast<day::BookIndexState*>(state.listPanel()->pages()->bookIndex());
    ASSERT_TRUE(index);
    day::BookPageBesideModel* page = state.bookPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind(), "today");

    // Find, then the arrows on the field turn the page pane.
    listState(model).mutateMenu([](MenuState& menu) { menu.findAsked += 1; });
    ASSERT_TRUE(test::pumpUntil([&] { return named("bookIndexField") && named("bookIndexField")->hasActiveFocus(); }));
    key(XK_Down);
    ASSERT_TRUE(test::pumpUntil([&] { return page->kind() == QStringLiteral("day"); }));
    EXPECT_EQ(listState(model).bookTurnedTo(), page->page());
    EXPECT_EQ(page->newerText(), QString::fromUtf8("Today \u203A"));
    key(XK_Up);
    ASSERT_TRUE(test::pumpUntil([&] { return page->kind() == QStringLiteral("today"); }));

    // The pane's own button turns the book; the index marks that page.
    QQuickItem* older = named("bookTurnOlder");
    ASSERT_TRUE(older);
    ASSERT_TRUE(test::pumpUntil([&] { return older->isVisible() && older->width() > 0; }));
    const int selected = index->selectedCard();
    QTest::mouseClick(opened.window, Qt::LeftButton, {},
                      older->mapToScene(QPointF(older->width() / 2, older->height() / 2)).toPoint());
    ASSERT_TRUE(test::pumpUntil([&] { return page->kind() == QStringLiteral("day"); }));
    ASSERT_TRUE(test::pumpUntil([&] { return index->selectedCard() == selected + 1; }));

    // A search in the field: two results, each under its day.
    ASSERT_TRUE(test::pumpUntil([&] { return named("bookIndexField")->hasActiveFocus(); }));
    for (unsigned long letter : {XK_b, XK_u, XK_d, XK_g, XK_e, XK_t})
        key(letter);
    ASSERT_TRUE(test::pumpUntil([&] { return index->query() == QStringLiteral("budget"); }));
    auto* results = qobject_cast<QAbstractItemModel*>(index->results());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->rowCount(), 4) << "two days' headings and their entries";
    ASSERT_TRUE(test::pumpUntil([&] { return named("bookIndexResults") && named("bookIndexResults")->isVisible(); }));

    key(XK_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return index->query() == QString(); }));
    EXPECT_TRUE(listState(model).historyOpen());
    key(XK_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return !listState(model).historyOpen(); }));
    ASSERT_TRUE(test::pumpUntil([&] { return state.paneShows() != QStringLiteral("book"); }));
    ASSERT_TRUE(test::pumpUntil([&] { return state.listPanel()->pages()->page() == QStringLiteral("list"); }));
}

} // namespace
} // namespace brx
