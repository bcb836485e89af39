// Agent sessions that stop together, as they reach a notification server on
// the test's own bus: the first session's notification is closed when the
// banner comes, and the banner is replaced in place while it grows.

#include "day/AgentsFinished.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "ui/NotificationDelegate.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::agents_finished_bus {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const Timestamp kStart{1'800'000'000};

struct AgentsFinishedOnBus : test::ModelOnBus {
    test::ScopedLocale locale;

    void SetUp() override {
        ModelOnBus::SetUp();
        if (IsSkipped())
            return;
        std::vector<Loop> cards;
        for (const char* folder : {"api", "<b>web</b>", "docs"}) {
            Loop card = test::loop(q("agent-wait:") + q(folder), Loop::Kind::waiting, Loop::Source::claudeCode);
            card.why = q(folder);
            cards.push_back(card);
        }
        coreState(model).setLoops(cards);
    }
    std::optional<test::FakeNotificationServer::Notified> stop(double at, const char* folder) {
        return nextNotified([&] {
            test::setNow(model, Timestamp{kStart.seconds + at});
            day::noteAgentFinished(model, *findLoop(model, q("agent-wait:") + q(folder)), false);
        });
    }
};

TEST_F(AgentsFinishedOnBus, TheBannerClosesTheFirstAndGrowsInPlace) {
    const auto lone = stop(0, "api");
    ASSERT_TRUE(lone);
    EXPECT_EQ(answers->identifierOf(lone->number), q("agent-wait:api"));

    const auto banner = stop(40, "<b>web</b>");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(answers->identifierOf(banner->number).startsWith(q("agents-finished:")));
    ASSERT_TRUE(test::spinUntil([&] { return !server->closeCalls.empty(); }));
    EXPECT_EQ(server->closeCalls, std::vector<uint>{lone->number});
    EXPECT_EQ(banner->summary, q("2 sessions finished"));
    // A folder name is outside text: escaped for a server that reads markup.
    EXPECT_EQ(banner->body, q("api and &lt;b&gt;web&lt;/b&gt;"));

    const auto grown = stop(90, "docs");
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->replacesId, banner->number);
    EXPECT_EQ(grown->number, banner->number);
    EXPECT_EQ(grown->summary, q("3 sessions finished"));
    EXPECT_EQ(server->closeCalls, std::vector<uint>{lone->number});
}

} // namespace
} // namespace brx::agents_finished_bus
