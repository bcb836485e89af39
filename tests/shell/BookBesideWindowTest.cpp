// The day book in the real main window with the detail beside the list:
// History shows the book's index in the list panel and the turned-to page
// in the pane beside it; the down arrow in the index's field turns that
// page to the day before; closing the book takes both away.
#include "shell/WindowRegistry.h"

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
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/SkyMoments.h"
#include "ui/PaperColors.h"
#include "ui/SkyInk.h"
#include "ui/Theme.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

Activity entry(const char* id, Timestamp at) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.at = at;
    a.kind = Activity::Kind::replied;
    a.title = QStringLiteral("Budget review");
    return a;
}

class BookBesideWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useFullLook(model);
        addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
        markPlanStarted(model);
        const Timestamp now = coreState(model).exactNow;
        listState(model).setActivity(
            {entry("today", now - 60), entry("yesterday", now - 86400), entry("before", now - 3 * 86400)});
        ASSERT_TRUE(open());
    }
    QQuickItem* named(const char* name) const {
        return window->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
};

TEST_F(BookBesideWindow, TheIndexInThePanelTurnsThePageBesideTheList) {
    listState(model).setHistoryOpen(true);
    test::settleWindow();
    ASSERT_TRUE(state->listPanel());
    EXPECT_EQ(state->listPanel()->pages()->page(), "bookIndex");
    ASSERT_TRUE(state->listPanel()->pages()->bookIndex());
    EXPECT_EQ(state->paneShows(), "book");
    day::BookPageBesideModel* page = state->bookPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind(), "today");

    // Find puts the keys in the index's field; the down arrow turns the page.
    listState(model).mutateMenu([](MenuState& menu) { menu.findAsked += 1; });
    test::settleWindow();
    QQuickItem* field = named("bookIndexField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Down);
    test::settleWindow();
    EXPECT_EQ(page->kind(), "day");
    EXPECT_EQ(listState(model).bookTurnedTo(), page->page());

    // Escape with nothing typed closes the book: the list comes back.
    QTest::keyClick(window, Qt::Key_Escape);
    test::settleWindow();
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_NE(state->paneShows(), "book");
    EXPECT_EQ(state->listPanel()->pages()->page(), "list");
}

// The page's header lies on the window's sky: its title takes the ink of
// the sky's phase (navy by day, pale at night), and the page's pane stands
// on a pane of its own, never straight on the sky and the sea.
// What the pane showed fades out over what comes: opening the book, a
// still picture of the open item stands over the book's page while the page
// fades in, and goes once its fade ends.
TEST_F(BookBesideWindow, TheOpenItemFadesOutOverTheBooksPage) {
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
    test::settleWindow();
    ASSERT_EQ(state->paneShows(), "glassItem");
    QQuickItem* still = nullptr;
    std::vector<QQuickItem*> next{window->contentItem()};
    while (!next.empty() && !still) {
        QQuickItem* item = next.back();
        next.pop_back();
        if (QLatin1String(item->metaObject()->className()).startsWith(QLatin1String("PaneChange")))
            still = item;
        for (QQuickItem* child : item->childItems())
            next.push_back(child);
    }
    ASSERT_TRUE(still);
    // The item came in over the pane's scene, which faded out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !still->isVisible(); }));

    listState(model).setHistoryOpen(true);
    test::settleWindow();
    ASSERT_EQ(state->paneShows(), "book");
    EXPECT_TRUE(still->property("holding").toBool()) << "no picture of the item";
    EXPECT_TRUE(still->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return still->opacity() < 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !still->isVisible(); }));
}

TEST_F(BookBesideWindow, ThePageBesideTheListTakesTheSkysInkOverItsOwnPane) {
    listState(model).setHistoryOpen(true);
    test::settleWindow();
    ASSERT_EQ(state->paneShows(), "book");
    for (const SkyPhase phase : {SkyPhase::afternoon, SkyPhase::night}) {
        coreState(model).setShownNow(test::momentInSkyPhase(phase));
        test::settleWindow();
        QQuickItem* title = named("bookPageTitle");
        QQuickItem* pane = named("bookPagePane");
        ASSERT_TRUE(title && pane);
        const QColor ink = title->property("color").value<QColor>();
        EXPECT_EQ(ink, toQColor(inkOnSky(appearanceLook(), phase).strong)) << int(phase);
        EXPECT_EQ(ink.lightnessF() > 0.5, phase == SkyPhase::night) << int(phase);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_GT(pane->height(), 0);
    }
}

} // namespace
} // namespace brx
