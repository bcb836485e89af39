// The first values of the model's coding-agent, tracker, chat and context
// fields, and the equality of the answers and steps they hold.

#include "model/AgentDecision.h"
#include "model/AppModel.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"
#include "trackers/GitHubConnecting.h"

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
        {"hookStatus", [](AppModel& m) { return m.hookStatus() == q("Starting…"); }},
        {"timings",
         [](AppModel& m) { return m.reviewWait == 50 && m.reviewGrace == 30 && m.agentWaitDelay == 20; }},
        {"github",
         [](AppModel& m) {
             return !m.githubConnecting() && !m.githubNeedsRepositories() && m.claudeWorkflows().empty() &&
                    m.awaitedNotYet.empty();
         }},
        {"linear",
         [](AppModel& m) {
             return m.linearDue().empty() && !m.linearDueReadAt && !m.linearWorkspace() && !m.linearAgents() &&
                    m.addingToLinear().empty();
         }},
        {"fixes", [](AppModel& m) { return !m.fixRepositories() && !m.fixRepositoriesProblem(); }},
        {"link handlers",
         [](AppModel& m) {
             return !m.claudeLinkHandler && !m.codexLinkHandler && !m.cursorLinkHandler && !m.grokBotLinkHandler;
         }},
        {"service objects",
         [](AppModel& m) { return m.contextLayer != nullptr && m.contextIndex != nullptr && !m.hookServer; }},
        {"power", [](AppModel& m) { return m.powerAllowsAwake && !m.awakeAssertion && !m.powerCheckedAt; }},
        {"agentHome", [this](AppModel& m) { return QUrl(m.agentHome.text).toLocalFile() == home(); }},
        {"agent hooks",
         [](AppModel& m) {
             return m.agentsSetUp().empty() && m.agentsOutdated().empty() && m.agentsAwaitingTrust().empty() &&
                    !m.agentSetupNote();
         }},
        {"openers",
         [&link](AppModel& m) {
             return !m.openClaudeLink(link) && !m.openCodexLink(link) && !m.openCursorLink(link) &&
                    !m.openGrokBotLink(link) && !m.openStepPage(link) && !m.openServerRunPage(link) &&
                    !m.openFolderInTerminal(link) && !m.runInTerminal(q("echo hi"), q("hi"));
         }},
        {"presence", [](AppModel& m) { return m.secondsIdle() == 0 && !m.screenAway() && !m.isAtAgent(); }},
        {"chats", [](AppModel& m) { return &m.chats() == &m.chats(); }},
    };
    for (const auto& row : table)
        EXPECT_TRUE(row.holds(model)) << row.field;
}

// The GitHub step is observed: the same step with the same payload is stored
// silently; another payload or another step is announced.
TEST_F(AgentsFields, GitHubStepNotifiesOnlyWhenCaseOrPayloadDiffers) {
    AppModel model(test::modelEnv(home()));
    QSignalSpy spy(&model, &AppModelFields::githubConnectingChanged);
    const Url page(q("https://github.com/login/device"));
    model.setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    model.setGithubConnecting(GitHubConnecting::enterCode(q("ABCD-1234"), page));
    EXPECT_EQ(spy.count(), 1);
    model.setGithubConnecting(GitHubConnecting::enterCode(q("WXYZ-9876"), page));
    EXPECT_EQ(spy.count(), 2);
    model.setGithubConnecting(GitHubConnecting::chooseRepositories(page));
    model.setGithubConnecting(GitHubConnecting::starting());
    model.setGithubConnecting(GitHubConnecting::starting());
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
        first = model.hookToken;
        EXPECT_EQ(first, first.toUpper());
        EXPECT_FALSE(QUuid::fromString(first).isNull());
    }
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
    {
        AppModel model(env);
        EXPECT_EQ(model.hookToken, first);
    }
    secrets.setUnavailable(true);
    {
        AppModel model(env);
        EXPECT_NE(model.hookToken, first);
        EXPECT_FALSE(model.hookToken.isEmpty());
    }
    secrets.setUnavailable(false);
    EXPECT_EQ(secrets.items().at("hook_token"), first.toUtf8());
}

} // namespace
} // namespace brx
