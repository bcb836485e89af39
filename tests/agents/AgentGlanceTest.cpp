// The glance at a coding agent's item: the folder it works in, left out
// where the item's title already names it.
#include "agents/AgentGlance.h"

#include "model/AppModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

TEST(AgentGlance, PlaceIsTheWorkingFolderUnlessTheTitleEndsWithIt) {
    AppModel model(test::modelEnv());
    struct Case {
        const char* cwd;
        const char* title;
        std::optional<std::string> place;
    };
    const Case cases[] = {
        {"/home/sam/code/app", "Wants to run the tests", "app"},
        {"/home/sam/code/app/", "Wants to run the tests", "app"},
        {"/home/sam/code/app", "Finished in app", std::nullopt},
        {"", "Wants to run the tests", std::nullopt},
    };
    for (const Case& c : cases) {
        Loop l = test::loop(q("a"), Loop::Kind::approval, Loop::Source::claudeCode);
        l.title = q(c.title);
        AgentRef agent;
        agent.cwd = q(c.cwd);
        l.agent = agent;
        const std::optional<AgentGlance> glance = agentGlance(model, l);
        ASSERT_TRUE(glance);
        EXPECT_EQ(glance->place ? std::optional(str(*glance->place)) : std::nullopt, c.place) << c.cwd;
    }
    EXPECT_FALSE(agentGlance(model, test::loop(q("m"))));
}

} // namespace
} // namespace brx
