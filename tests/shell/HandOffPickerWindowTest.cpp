// The hand-off picker in the real item panel and on the list's card: after
// the people to hand the item to come the coding agents that can take it,
// and a press on one hands the item over and closes the picker; once
// cancelled, fading out, it takes no press. On the list's card the picker
// comes down from the top edge of its slot and goes back up.
#include "shell/WindowRegistry.h"

#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/ActingModel.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/WindowItems.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace brx {
namespace {

const QString kPickerReply = QStringLiteral("gmail:1");

// The parameter: the card opens in the list (the earlier item view) rather
// than in the item panel beside it.
class HandOffPickerWindow : public test::MainWindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        openOver(GetParam());
        if (GetParam())
            ASSERT_FALSE(state->itemPanel()) << "the card opens in the list";
        else
            ASSERT_EQ(state->itemBody()->loopId(), kPickerReply);
    }
    // The window over the reply, focused: with the item panel beside the
    // list, or (the earlier item view) the card open in the list.
    void openOver(bool previousItemView) {
        test::useFullLook(model, previousItemView);
        Loop reply = test::gmailReply(kPickerReply, QStringLiteral("Can you look at the export bug?"));
        reply.rank = 0.9;
        reply.title = QStringLiteral("Fix the export bug");
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.com"))});
        addLoop(model, reply);
        markPlanStarted(model);
        coreState(model).mutatePrefs([](Preferences& p) {
            p.agentsHeardFrom = {QStringLiteral("claudeCode")};
            p.agentFolders = {QStringLiteral("/home/ana/app")};
        });
        agentsState(model).claudeLinkHandler = true;
        agentsState(model).agentCommands = TextList{};
        agentsState(model).openClaudeLink = [this](const Url&) { return ++opened, true; };
        coreState(model).setFocusedLoopID(kPickerReply);
        ASSERT_TRUE(open());
    }
    static QQuickItem* find(QQuickItem* in, const QString& name) {
        for (QQuickItem* child : in->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    // The item and all its parents are drawn at full strength.
    static bool drawn(QQuickItem* item) {
        for (; item; item = item->parentItem())
            if (item->opacity() < 1)
                return false;
        return true;
    }
    // The picker opens; its first agent is pressed.
    void handToTheFirstAgent() {
        dayState(model).setHandingOff(kPickerReply);
        test::settleWindow();
        window->grabWindow(); // the flow lays its chips out for the frame
        QQuickItem* cancel = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (cancel = find(window->contentItem(), QStringLiteral("handOffCancel"))); },
                                    2000))
            << "the picker shows";
        // It comes in with a fade, and stays drawn as the card changes.
        changeLoop(model, kPickerReply,
                   [](Loop& l) { l.title = QStringLiteral("Fix the export bug, please"); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(cancel); }, 2000)) << "the picker is drawn";
        QQuickItem* agent = find(window->contentItem(), QStringLiteral("agentChoice0"));
        ASSERT_TRUE(agent) << "Claude Code is offered beside the people";
        QTest::mouseClick(window, Qt::LeftButton, {},
                          agent->mapToScene(QPointF(agent->width() / 2, agent->height() / 2)).toPoint());
        test::settleWindow();
    }
    int opened = 0;
};

TEST_P(HandOffPickerWindow, TheAgentsComeAfterThePeopleAndOneTakesTheItem) {
    handToTheFirstAgent();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(dayState(model).handingOff()) << "the picker closes";
}

// Cancelled, the picker fades out with its buttons drawn: a click on an
// agent then hands nothing over, and the picker goes.
TEST_P(HandOffPickerWindow, AnAgentClickedAsThePickerFadesOutTakesNothing) {
    dayState(model).setHandingOff(kPickerReply);
    test::settleWindow();
    window->grabWindow();
    // It comes in from its edge first.
    QQuickItem* agent = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (agent = find(window->contentItem(), QStringLiteral("agentChoice0"))); },
                                2000))
        << "Claude Code is offered";
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn(agent); }, 2000));
    QSignalSpy clicked(agent, SIGNAL(clicked()));

    {
        // The fade stands still until the click is in, however busy the
        // computer.
        test::SteppedTime held;
        dayState(model).setHandingOff(std::nullopt); // Cancel
        QCoreApplication::processEvents();
        ASSERT_TRUE(agent->isVisible()) << "the picker is still drawn as its fade begins";
        QTest::mouseClick(window, Qt::LeftButton, {},
                          agent->mapToScene(QPointF(agent->width() / 2, agent->height() / 2)).toPoint());
        test::settleWindow();
    }
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(dayState(model).handingOff());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find(window->contentItem(), QStringLiteral("agentChoice0")); }, 2000))
        << "then the picker goes";
}

INSTANTIATE_TEST_SUITE_P(Places, HandOffPickerWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("ListCard") : std::string("ItemPanel");
                         });

// The card of the list: its picker comes in from the top edge of its slot,
// its whole height, as it fades in, and goes back up when it is cancelled,
// drawn until it has gone.
class HandOffPickerOnCard : public HandOffPickerWindow {};

TEST_P(HandOffPickerOnCard, ThePickerComesAndGoesByTheTopEdgeOfItsSlot) {
    // The picker's view in its slot on the card.
    const auto picker = [&]() -> QQuickItem* {
        return test::itemOrAboveNamed(find(window->contentItem(), QStringLiteral("handOffCancel")),
                                      QStringLiteral("workSlotView"));
    };
    const test::Travel opening =
        test::travelOf(picker, [&] { dayState(model).setHandingOff(kPickerReply); }, test::Rest::after);
    ASSERT_GT(opening.size.height(), 40);
    EXPECT_GE(opening.farthest.y(), test::kSeenShare * opening.size.height());
    const test::Travel closing =
        test::travelOf(picker, [&] { dayState(model).setHandingOff(std::nullopt); }, test::Rest::before);
    EXPECT_GE(closing.farthest.y(), test::kSeenShare * closing.size.height());
    EXPECT_FALSE(picker()) << "gone once it has left";
}

INSTANTIATE_TEST_SUITE_P(ListCard, HandOffPickerOnCard, ::testing::Values(true));

} // namespace
} // namespace brx
