// The notice of a coding agent's hand-off as it reaches a notification
// server on the test's own bus: the first hand-off to a card is told once,
// under the card's id and with its title escaped; later ones to the same
// card are not told again.

#include "agents/HandoffRequest.h"
#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/SendReport.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "triage/WorkingAgent.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::handoff_notice_bus {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

struct HandoffOnBus : test::ModelOnBus {
    void SetUp() override {
        ModelOnBus::SetUp();
        if (IsSkipped())
            return;
        Loop card = test::loop(q("promise:deck"), Loop::Kind::promise);
        card.title = q("Send <img src=x> & the deck");
        coreState(model).setLoops({card});
    }
    void handOff(const char* step) {
        HandoffRequest request;
        request.steps = {HandoffRequest::Step{q(step), {}, {}, {}, {}}};
        triage::mergeHandoffSteps(model, request, LoopSource::claudeCode, *findLoop(model, q("promise:deck")),
                                  {});
    }
};

TEST_F(HandoffOnBus, OnlyTheFirstHandOffToACardIsTold) {
    handOff("Review the deck");
    ASSERT_TRUE(test::spinUntil([&] {
        return !server->notified.empty() && !answers->identifierOf(server->notified.back().number).isEmpty();
    }));
    const auto told = server->notified.back();
    EXPECT_EQ(answers->identifierOf(told.number), q("promise:deck"));
    EXPECT_EQ(told.summary, q("Claude Code handed you a step"));
    EXPECT_EQ(told.body, q("For \u201CSend &lt;img src=x&gt; &amp; the deck\u201D"));

    handOff("Send it");
    handOff("Review the deck");
    // Posts reach the server in order: once a later one is there, nothing
    // else was told in between.
    listState(model).notifier->post(q("later"), {}, q("Later"), q("B"), Notifier::Weight::news, std::nullopt,
                                    std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return server->notified.back().summary == q("Later"); }));
    EXPECT_EQ(server->notified.size(), 2u);
    EXPECT_EQ(findLoop(model, q("promise:deck"))->steps->size(), 2u);
}

} // namespace
} // namespace brx::handoff_notice_bus
