// The list frame on the real panel in the main window: a card focused below
// the fold is unfolded and scrolled into view, both when the list first
// shows and when the focus moves there while it shows.
#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "panel/PanelListArea.h"
#include "panel/PanelListSections.h"
#include "panel/PanelView.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace listframewindowtest {

// Twelve replies in the plain look (no promise groups), ranked in order,
// the day's plan begun.
class PanelListFrameWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        test::useFullLook(model, /*previousItemView=*/true);
        coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
        for (int i = 0; i < 12; ++i)
            addLoop(model, test::rankedReply(id(i), 0.9 - 0.05 * i));
        markPlanStarted(model);
    }
    static QString id(int i) { return QStringLiteral("gmail:") + QString::number(i); }
    PanelViewState& panelState() { return state->listPanel()->state(); }
    // The list's scroll view: the flickable inside the list area (the
    // hidden day column's is passed by).
    QQuickItem* flickable(QQuickItem* item) const {
        if (!item->isVisible())
            return nullptr;
        if (item->inherits("QQuickFlickable"))
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = flickable(child))
                return found;
        return nullptr;
    }
};

TEST_F(PanelListFrameWindow, ACardFocusedBelowTheFoldIsUnfoldedAndScrolledIntoView) {
    // Focused before the list shows: it unfolds and scrolls at once.
    coreState(model).setFocusedLoopID(id(9));
    ASSERT_TRUE(open());
    test::settleWindow();
    ASSERT_EQ(test::ids(state->listPanel()->inputs().needsYou).at(9), id(9));
    EXPECT_TRUE(panelState().showAll);
    QQuickItem* list = flickable(window->contentItem());
    ASSERT_TRUE(list);
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    EXPECT_TRUE(panelState().visibleCardIds.contains(id(9)));

    // Folded again and scrolled to the top, the focus moves to the 11th card
    // while the list shows: the list unfolds and moves with the panel's
    // motion, to where the card shows whole (the card's detail now stands
    // beside the list, so the least move).
    panelState().set(&PanelViewState::showAll, false);
    coreState(model).setFocusedLoopID(id(0));
    list->setProperty("contentY", 0);
    test::settleWindow();
    ASSERT_FALSE(panelState().visibleCardIds.contains(id(10)));
    QSignalSpy scrolls(state->listPanel()->area(), &PanelListAreaModel::scrollRequested);
    coreState(model).setFocusedLoopID(id(10));
    test::settleWindow();
    EXPECT_TRUE(panelState().showAll);
    // On a loaded machine the unfolded list may ask only once it has laid
    // itself out, a few turns of the event loop later.
    ASSERT_TRUE(test::spinUntil([&] { return scrolls.count() >= 1; }, 2000))
        << "the list never asked to scroll";
    EXPECT_TRUE(scrolls.last()[1].toBool()) << "a change of focus moves with the panel's motion";
    // Where the motion ends, as often as the list, laying itself out, asks
    // again.
    // (On a loaded machine the list lays itself out over a few turns of the
    // event loop, so this gives it up to two seconds.)
    QElapsedTimer waited;
    waited.start();
    while ((panelState().scrollTarget || !panelState().visibleCardIds.contains(id(10))) && waited.elapsed() < 2000) {
        list->setProperty("contentY", scrolls.last()[0]);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(panelState().scrollTarget) << "the list came to rest where it was asked to";
    EXPECT_TRUE(panelState().visibleCardIds.contains(id(10)));
}

// Forty cards, far more than the window shows: the list makes rows only
// for what it shows, and J walking the focus to the last card carries the
// list along, so the focused card always comes into view.
TEST_F(PanelListFrameWindow, JWalkingFarDownBringsTheFocusedCardIntoView) {
    for (int i = 12; i < 40; ++i)
        addLoop(model, test::rankedReply(id(i), 0.34 - 0.005 * (i - 12)));
    coreState(model).setFocusedLoopID(id(0));
    ASSERT_TRUE(open());
    test::settleWindow();
    ASSERT_EQ(test::ids(state->listPanel()->inputs().needsYou).at(39), id(39));
    QQuickItem* list = flickable(window->contentItem());
    ASSERT_TRUE(list);
    const QHash<QString, QRectF>& rows = state->listPanel()->sections()->rowRects();
    EXPECT_FALSE(rows.contains(id(39))) << "the last card's row is not made while it lies far below; rows made "
                                        << rows.size() << ", view " << list->height();

    QSignalSpy scrolls(state->listPanel()->area(), &PanelListAreaModel::scrollRequested);
    const auto comeToRest = [&] {
        QElapsedTimer waited;
        waited.start();
        while ((panelState().scrollTarget || !panelState().visibleCardIds.contains(
                                                 coreState(model).focusedLoopID().value_or(QString()))) &&
               waited.elapsed() < 2000) {
            if (!scrolls.isEmpty())
                list->setProperty("contentY", scrolls.last()[0]);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    for (int i = 1; i < 40; ++i) {
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_J, QStringLiteral("j"), Qt::NoModifier);
        test::settleWindow();
        comeToRest();
        ASSERT_EQ(coreState(model).focusedLoopID().value_or(QString()), id(i));
        EXPECT_TRUE(panelState().visibleCardIds.contains(id(i))) << "card " << i << " is in view";
    }
    EXPECT_TRUE(panelState().showAll);
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    EXPECT_TRUE(rows.contains(id(39)));
    EXPECT_LT(rows.size(), 30) << "rows are made only around the view";
}

} // namespace listframewindowtest
} // namespace brx
