// The first values of the model's coding-agent, tracker, chat and context
// fields, and the equality of the answers and steps they hold.

#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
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
    AppModel model(test::modelEnv(home()));
    const Url link(q("https://example.com/run/1"));
    const std::vector<LazyFirstValue> table = {
        {"hookStatus", [](AppModel& m) { return m.agents().hookStatus() == q("Starting…"); }},
        {"timings",
         [](AppModel& m) {
             return m.agents().reviewWait == 50 && m.agents().reviewGrace == 30 &&
                    m.agents().agentWaitDelay == 20;
         }},
        {"github",
         [](AppModel& m) {
             return !m.agents().githubConnecting() && !m.agents().githubNeedsRepositories() &&
                    m.agents().claudeWorkflows().empty() && m.agents().awaitedNotYet.empty();
         }},
        {"linear",
         [](AppModel& m) {
             return m.agents().linearDue().empty() && !m.agents().linearDueReadAt &&
                    !m.agents().linearWorkspace() && !m.agents().linearAgents() &&
                    m.agents().addingToLinear().empty();
         }},
        {"fixes",
         [](AppModel& m) { return !m.agents().fixRepositories() && !m.agents().fixRepositoriesProblem(); }},
        {"link handlers",
         [](AppModel& m) {
             return !m.agents().claudeLinkHandler && !m.agents().codexLinkHandler &&
                    !m.agents().cursorLinkHandler && !m.agents().grokBotLinkHandler;
         }},
        {"service objects",
         [](AppModel& m) {
             return m.agents().contextLayer != nullptr && m.agents().contextIndex != nullptr &&
                    !m.agents().hookServer;
         }},
        {"power",
         [](AppModel& m) {
             return m.agents().powerAllowsAwake && !m.agents().awakeAssertion && !m.agents().powerCheckedAt;
         }},
        {"agentHome",
         [this](AppModel& m) { return QUrl(m.agents().agentHome.text).toLocalFile() == home(); }},
        {"agent hooks",
         [](AppModel& m) {
             return m.agents().agentsSetUp().empty() && m.agents().agentsOutdated().empty() &&
                    m.agents().agentsAwaitingTrust().empty() && !m.agents().agentSetupNote();
         }},
        {"openers",
         [&link](AppModel& m) {
             // No terminal can be found, so a terminal opener that was left
             // unset and one that searches for a terminal both say no, and
             // nothing is started on the machine running the tests.
             const QByteArray path = qgetenv("PATH");
             qputenv("PATH", QByteArray("/nonexistent"));
             const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
             return !m.agents().openClaudeLink(link) && !m.agents().openCodexLink(link) &&
                    !m.agents().openCursorLink(link) && !m.agents().openGrokBotLink(link) &&
                    !m.agents().openStepPage(link) && !m.agents().openServerRunPage(link) &&
                    !m.agents().openFolderInTerminal(link) &&
                    !m.agents().runInTerminal(q("echo hi"), q("hi"));
         }},
        {"presence",
         [](AppModel& m) {
             return m.agents().secondsIdle() == 0 && !m.agents().screenAway() && !m.agents().isAtAgent();
         }},
        {"chats", [](AppModel& m) { return &m.agents().chats() == &m.agents().chats(); }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// The GitHub step is observed: the same step with the same payload is stored
// silently; another payload or another step is announced.
TEST_F(AgentsFields, GitHubStepNotifiesOnlyWhenCaseOrPayloadDiffers) {
    AppModel model(test::modelEnv(home()));
    QSignalSpy spy(&model.agents(), &AgentsState::githubConnectingChanged);
    const Url page(q("https://github.com/login/device"));
    model.agents().setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    model.agents().setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    EXPECT_EQ(spy.count(), 1);
    model.agents().setGithubConnecting(GitHubConnecting::enterCode(q("WXYZ-9876"), page));
    EXPECT_EQ(spy.count(), 2);
    model.agents().setGithubConnecting(GitHubConnecting::chooseRepositories(page));
    model.agents().setGithubConnecting(GitHubConnecting::starting());
    model.agents().setGithubConnecting(GitHubConnecting::starting());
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
    AppModel::Env env = test::modelEnv();
    env.secrets = &secrets;
    QString first;
    {
        AppModel model(env);
        first = model.agents().hookToken;
        EXPECT_EQ(first, first.toUpper());
        EXPECT_FALSE(QUuid::fromString(first).isNull());
    }
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
    {
        AppModel model(env);
        EXPECT_EQ(model.agents().hookToken, first);
    }
    secrets.setUnavailable(true);
    {
        AppModel model(env);
        EXPECT_NE(model.agents().hookToken, first);
        EXPECT_FALSE(model.agents().hookToken.isEmpty());
    }
    secrets.setUnavailable(false);
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
}

} // namespace
} // namespace brx
