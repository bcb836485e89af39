/*
 * Drives a MainWindowState through changes to its model and checks what the pane beside the list
 * shows, which menu keys act, and what the window writes back to the menu state. Much of it turns
 * on the held send: when the focus leaves an item that is still sending, the pane stays on that
 * item until the send ends, the focus moves again or the hold is let go. Preference and status
 * changes reach the window on a turn of the event loop, so tests run one before they look.
 */
#include "shell/MainWindowState.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/OwnedModel.h"
#include "model/records/Interaction.h"
#include "state/Preferences.h"
#include "tests/support/Interactions.h"
#include "tests/support/LoopFixtures.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::shell {
namespace {

// A wide paper-look main window over the items A, B and C, with the day's
// plan already started.
class WideWindow : public testing::Test {
  protected:
    void SetUp() override {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.glassSea = false;
        });
        for (const char* id : {"A", "B", "C"})
            addLoop(model, test::rankedReply(QString::fromLatin1(id)));
        markPlanStarted(model);
        // Paper has no sidebar, so all 1300 go to the content, well past the 960 from which the
        // detail sits beside the list. The tests of the pane rest on that, hence the assertions.
        window.setWidth(1300);
        ASSERT_TRUE(window.detailBeside());
        ASSERT_TRUE(window.itemPanel());
    }

    // Runs no turn of the event loop: tests read the pane right after, so the window has to answer
    // a focus move at once.
    void focus(const char* id) { coreState(model).setFocusedLoopID(QString::fromLatin1(id)); }
    void setStatus(const char* id, Loop::Status status) {
        changeLoop(model, QString::fromLatin1(id), [status](Loop& l) { l.status = status; });
        // The window follows model changes on the next turn of the loop.
        QCoreApplication::processEvents();
    }
    // Joins the kind of pane and its item, as in "paperItem:A", so one comparison checks both and
    // a failure prints both.
    QString pane() const { return window.paneShows() + QLatin1Char(':') + window.paneItemId(); }
    // Asks for a key through the menu state, where the menu bar leaves its presses too. The state
    // is copied and set whole to keep its other fields, and the fresh id makes two presses of the
    // same key differ.
    void press(ListKey::Kind key) {
        MenuState menu = listState(model).menu();
        menu.pressAsked = MenuPress{ListKey::of(key), QUuid::createUuid().toString(QUuid::WithoutBraces)};
        listState(model).setMenu(menu);
    }

    // The order matters: the window is built from the model, so it must be declared after it and
    // is then destroyed before it.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    MainWindowState window{model};
};

TEST_F(WideWindow, HeldSendStaysUntilTheSendEnds) {
    focus("A");
    EXPECT_EQ(pane(), QStringLiteral("paperItem:A"));
    setStatus("A", Loop::Status::sending);
    focus("B");
    // The hold names both the item being sent and the item that got the focus, here A and B. A has
    // to be sending before the focus leaves it.
    EXPECT_EQ(window.heldSend(), (HeldSend{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(window.holdsSend());
    EXPECT_EQ(pane(), QStringLiteral("paperItem:A"));

    // The send completes: B shows without any move of the focus.
    setStatus("A", Loop::Status::done);
    EXPECT_FALSE(window.holdsSend());
    EXPECT_EQ(pane(), QStringLiteral("paperItem:B"));
}

TEST_F(WideWindow, HeldSendGoesWhenTheFocusMovesAgain) {
    focus("A");
    setStatus("A", Loop::Status::sending);
    focus("B");
    ASSERT_EQ(pane(), QStringLiteral("paperItem:A"));
    focus("C");
    EXPECT_EQ(window.heldSend(), std::nullopt);
    EXPECT_FALSE(window.holdsSend());
    EXPECT_EQ(pane(), QStringLiteral("paperItem:C"));
    // A is still sending, but it is not brought back.
    focus("B");
    // A is sending and B has the focus, just as when the hold began, yet the pane shows B. The
    // hold is therefore remembered from the move away from A and can't be worked out from status
    // and focus alone.
    EXPECT_EQ(pane(), QStringLiteral("paperItem:B"));
}

TEST_F(WideWindow, LetGoDropsTheHeldSendAtOnce) {
    focus("A");
    setStatus("A", Loop::Status::sending);
    focus("B");
    // Neither A's status nor the focus changes here, so the call alone has to bring B into the
    // pane.
    window.letGo();
    EXPECT_FALSE(window.holdsSend());
    EXPECT_EQ(pane(), QStringLiteral("paperItem:B"));
}

TEST_F(WideWindow, PreviousItemViewNeverHoldsASend) {
    coreState(model).mutatePrefs([](Preferences& p) { p.previousItemViewChoice = true; });
    // The window has to know the choice before the focus moves, since that move is what could
    // start a hold.
    QCoreApplication::processEvents();
    focus("A");
    setStatus("A", Loop::Status::sending);
    focus("B");
    EXPECT_EQ(window.heldSend(), std::nullopt);
    EXPECT_EQ(pane(), QStringLiteral("card:B"));
}

TEST_F(WideWindow, NothingFocusedShowsTheEmptyScene) {
    EXPECT_EQ(window.paneShows(), QStringLiteral("paperEmpty"));
    EXPECT_EQ(window.emptyCaption(), QStringLiteral("Press ↓ or pick something from the list to open it here"));
}

TEST_F(WideWindow, MenuKeysActOnTheFocusedItem) {
    focus("A");
    press(ListKey::Kind::replyAll);
    // The reply-all press before it must not keep this one from marking A done.
    press(ListKey::Kind::done);
    ASSERT_NE(findLoop(model, QStringLiteral("A")), nullptr);
    EXPECT_EQ(findLoop(model, QStringLiteral("A"))->status, Loop::Status::done);

    // Later opens the Later picker of the item panel beside the list; the
    // item is put off only once a time is chosen there.
    focus("B");
    QCoreApplication::processEvents();
    ASSERT_EQ(pane(), QStringLiteral("paperItem:B"));
    press(ListKey::Kind::later);
    EXPECT_EQ(window.laterAsked(), 1);
    EXPECT_TRUE(window.itemBody()->laterOpen());
    ASSERT_NE(findLoop(model, QStringLiteral("B")), nullptr);
    EXPECT_FALSE(findLoop(model, QStringLiteral("B"))->snoozedUntil);
}

// During a hold the focus is on B while the pane still shows A, so a key acting on the focus would
// change an item the pane doesn't show.
TEST_F(WideWindow, MenuKeysWaitWhileASendIsHeld) {
    focus("A");
    setStatus("A", Loop::Status::sending);
    focus("B");
    ASSERT_TRUE(window.holdsSend());
    press(ListKey::Kind::done);
    press(ListKey::Kind::later);
    EXPECT_EQ(findLoop(model, QStringLiteral("B"))->status, Loop::Status::open);
    EXPECT_EQ(window.laterAsked(), 0);
}

TEST_F(WideWindow, KeepsTheMenuStateInStep) {
    window.setActive(true);
    window.appeared();
    EXPECT_TRUE(listState(model).menu().windowKey);
    // The paper look hands the menu no item panel and shows no sidebar.
    EXPECT_FALSE(listState(model).menu().itemPanel);
    // The window's own itemPanel() is true at this width, so the menu's flag is not a plain copy
    // of it.
    EXPECT_FALSE(listState(model).menu().sidebarShown);
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(listState(model).menu().itemPanel);
    EXPECT_TRUE(listState(model).menu().sidebarShown);
    // The window was never set inactive, so its disappearing must clear the flag by itself.
    window.disappeared();
    EXPECT_FALSE(listState(model).menu().windowKey);
}

// Takes the same steps that set windowKey and start a hold in the full look, and expects neither
// in the simple one.
TEST_F(WideWindow, OtherLooksLeaveTheMenuAndHeldSendsAlone) {
    coreState(model).mutatePrefs([](Preferences& p) { p.simpleWindow = true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(window.look(), MainWindowState::Simple);
    EXPECT_EQ(window.minimumWidth(), 720);
    window.setActive(true);
    window.appeared();
    EXPECT_FALSE(listState(model).menu().windowKey);
    focus("A");
    setStatus("A", Loop::Status::sending);
    focus("B");
    EXPECT_EQ(window.heldSend(), std::nullopt);
}

TEST_F(WideWindow, HistoryAndLinksBringTheWindowBackToToday) {
    listState(model).setProductHome(ProductHome::inbox);
    listState(model).setHistoryOpen(true);
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
    listState(model).setHistoryOpen(false);
    // Sets another home once more, so that only the link can bring today back.
    listState(model).setProductHome(ProductHome::agents);
    window.openLink(QStringLiteral("brenvix://open"));
    EXPECT_EQ(listState(model).productHome(), ProductHome::today);
}

// The glass beach's bottle lies on the sand only while nothing needs the
// user, and never again once its note was put away.
TEST_F(WideWindow, TheBeachsBottleWaitsForAClearListAndGoesOnceRead) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.firstDay.reset();
    });
    listState(model).setInteractions(test::hundredDone());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.beachBottle().isEmpty()) << "three items need the user";

    // One open item is enough to keep the bottle away, so all three are marked done.
    for (const char* id : {"A", "B", "C"})
        setStatus(id, Loop::Status::done);
    ASSERT_EQ(window.beachBottle().value(QStringLiteral("id")).toString(), QStringLiteral("done100"));
    EXPECT_FALSE(window.beachBottle().value(QStringLiteral("note")).toString().isEmpty());

    // The items stay done and the interactions stay in the model, so only this mark can take the
    // bottle away.
    window.markBottleOpened(QStringLiteral("done100"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.beachBottle().isEmpty());
}

} // namespace
} // namespace brx::shell
