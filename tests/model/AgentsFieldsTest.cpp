// The first values of the model's coding-agent, tracker, chat and context
// fields, and the equality of the answers and steps they hold.

#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/records/GitHubConnecting.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace brx;

namespace {

class AgentsFields : public test::TempHome {};

// A first value whose check may make one of the fields the model makes on
// first use, so it takes the model as changeable.
struct LazyFirstValue {
    const char* field;
    std::function<bool(AppModel&)> holds;
};

using brx::test::q;

} // namespace

// A fresh model: the hook server not started yet and saying so, the review and
// wait timings, nothing known of GitHub, Linear or the link handlers, the
// context layer and index made, no server, and the injected actions giving
// their restrictive answers.
TEST_F(AgentsFields, FreshModelStartsAsGiven) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    const Url link(q("https://example.com/run/1"));
    const std::vector<LazyFirstValue> table = {
        {"hookStatus", [](AppModel& m) { return agentsState(m).hookStatus() == q("Starting…"); }},
        {"timings",
         [](AppModel& m) {
             return agentsState(m).reviewWait == 50 && agentsState(m).reviewGrace == 30 &&
                    agentsState(m).agentWaitDelay == 20;
         }},
        {"github",
         [](AppModel& m) {
             return !agentsState(m).githubConnecting() && !agentsState(m).githubNeedsRepositories() &&
                    agentsState(m).claudeWorkflows().empty() && agentsState(m).awaitedNotYet.empty();
         }},
        {"linear",
         [](AppModel& m) {
             return agentsState(m).linearDue().empty() && !agentsState(m).linearDueReadAt &&
                    !agentsState(m).linearWorkspace() && !agentsState(m).linearAgents() &&
                    agentsState(m).addingToLinear().empty();
         }},
        {"fixes",
         [](AppModel& m) {
             return !agentsState(m).fixRepositories() && !agentsState(m).fixRepositoriesProblem();
         }},
        {"link handlers",
         [](AppModel& m) {
             return !agentsState(m).claudeLinkHandler && !agentsState(m).codexLinkHandler &&
                    !agentsState(m).cursorLinkHandler && !agentsState(m).grokBotLinkHandler;
         }},
        {"service objects",
         [](AppModel& m) {
             return agentsState(m).contextLayer != nullptr && agentsState(m).contextIndex != nullptr &&
                    !agentsState(m).hookServer;
         }},
        {"power",
         [](AppModel& m) {
             return agentsState(m).powerAllowsAwake && !agentsState(m).awakeAssertion &&
                    !agentsState(m).powerCheckedAt;
         }},
        {"agentHome",
         [this](AppModel& m) { return QUrl(agentsState(m).agentHome.text).toLocalFile() == home(); }},
        {"agent hooks",
         [](AppModel& m) {
             return agentsState(m).agentsSetUp().empty() && agentsState(m).agentsOutdated().empty() &&
                    agentsState(m).agentsAwaitingTrust().empty() && !agentsState(m).agentSetupNote();
         }},
        {"openers",
         [&link](AppModel& m) {
             // No terminal can be found, so a terminal opener that was left
             // unset and one that searches for a terminal both say no, and
             // nothing is started on the machine running the tests.
             const QByteArray path = qgetenv("PATH");
             qputenv("PATH", QByteArray("/nonexistent"));
             const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
             return !agentsState(m).openClaudeLink(link) && !agentsState(m).openCodexLink(link) &&
                    !agentsState(m).openCursorLink(link) && !agentsState(m).openGrokBotLink(link) &&
                    !agentsState(m).openStepPage(link) && !agentsState(m).openServerRunPage(link) &&
                    !agentsState(m).openFolderInTerminal(link) &&
                    !agentsState(m).runInTerminal(q("echo hi"), q("hi"));
         }},
        {"presence",
         [](AppModel& m) {
             return agentsState(m).secondsIdle() == 0 && !agentsState(m).screenAway() &&
                    !agentsState(m).isAtAgent();
         }},
        {"chats", [](AppModel& m) { return &agentsState(m).chats() == &agentsState(m).chats(); }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// The GitHub step is observed: the same step with the same payload is stored
// silently; another payload or another step is announced.
TEST_F(AgentsFields, GitHubStepNotifiesOnlyWhenCaseOrPayloadDiffers) {
    OwnedModel modelOwned(test::modelEnv(home()));
    AppModel& model = *modelOwned;
    QSignalSpy spy(&agentsState(model), &AgentsState::githubConnectingChanged);
    const Url page(q("https://github.com/login/device"));
    agentsState(model).setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    agentsState(model).setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    EXPECT_EQ(spy.count(), 1);
    agentsState(model).setGithubConnecting(GitHubConnecting::enterCode(q("WXYZ-9876"), page));
    EXPECT_EQ(spy.count(), 2);
    agentsState(model).setGithubConnecting(GitHubConnecting::chooseRepositories(page));
    agentsState(model).setGithubConnecting(GitHubConnecting::starting());
    agentsState(model).setGithubConnecting(GitHubConnecting::starting());
    EXPECT_EQ(spy.count(), 4);
}

// Decisions are equal when the case and the payload are equal.
TEST(AgentDecisionEquality, SameCaseAndPayload) {
    const auto answers = [](const char* question, const char* answer) {
        return AgentDecision::answers({{q(question), q(answer)}});
    };
    struct Case {
        const char* name;
        AgentDecision a, b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"same answers", answers("Which?", "Both"), answers("Which?", "Both"), true},
        {"other answer", answers("Which?", "Both"), answers("Which?", "Neither"), false},
        {"other question", answers("Which?", "Both"), answers("What?", "Both"), false},
        {"same next", AgentDecision::next(q("Go on")), AgentDecision::next(q("Go on")), true},
        {"other next", AgentDecision::next(q("Go on")), AgentDecision::next(q("Stop")), false},
        {"allow twice", AgentDecision::allow(), AgentDecision::allow(), true},
        {"allow and always", AgentDecision::allow(), AgentDecision::allowAlways(), false},
        {"deny and allow", AgentDecision::deny(), AgentDecision::allow(), false},
        {"empty answers and empty next", AgentDecision::answers({}), AgentDecision::next({}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}

namespace brx {
namespace {

TEST(HookToken, MadeOnceThenReadBackAndNeverReplacedWhileTheKeyringIsLocked) {
    test::FakeSecretStore secrets;
    AppModelEnv env = test::modelEnv();
    env.secrets = &secrets;
    QString first;
    {
        OwnedModel modelOwned(env);
        AppModel& model = *modelOwned;
        first = agentsState(model).hookToken;
        EXPECT_EQ(first, first.toUpper());
        EXPECT_FALSE(QUuid::fromString(first).isNull());
    }
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
    {
        OwnedModel modelOwned(env);
        AppModel& model = *modelOwned;
        EXPECT_EQ(agentsState(model).hookToken, first);
    }
    secrets.setUnavailable(true);
    {
        OwnedModel modelOwned(env);
        AppModel& model = *modelOwned;
        EXPECT_NE(agentsState(model).hookToken, first);
        EXPECT_FALSE(agentsState(model).hookToken.isEmpty());
    }
    secrets.setUnavailable(false);
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
}

} // namespace
} // namespace brx
