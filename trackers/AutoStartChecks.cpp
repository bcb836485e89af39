/*
 * Asks GitHub and Linear for what auto start depends on and keeps the answers in the agents state,
 * where autoStartNote later finds the workflow result. Both coroutines end early without their
 * stored secret, wait for one request and go on only if the model still exists. A failed request
 * sets a problem text there and leaves the earlier answer in place.
 */
#include "trackers/AutoStartChecks.h"

#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/FixRecords.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/CodingAgent.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/GitHubSteps.h"
#include "trackers/GitHubWorkflows.h"
#include "trackers/LinearClient.h"
#include "trackers/LinearSync.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// The tracker is taken by value, so the coroutine has its own copy through the wait; the model is
// only a reference, hence the pointer checked afterwards.
QCoro::Task<> trackers::checkClaudeWorkflow(AppModel& model, FixTracker tracker) {
    if (tracker.tracker == FiledIssue::Tracker::linear)
        co_return;
    const std::optional<QString> token = secret(model, Keychain::githubToken);
    if (!token)
        co_return;
    ModelPointer self(&model);
    const GitHubClient client = gitHubClient(model, *token);
    std::expected<GitHubWorkflowCheck, RequestError> check = co_await workflowCheck(client, tracker.id);
    if (!self)
        co_return;
    AgentsState& agents = agentsState(model);
    if (check) {
        agents.mutateClaudeWorkflows([&](TextMap<GitHubWorkflowCheck>& all) { all[tracker.id] = *check; });
        agents.setFixRepositoriesProblem(std::nullopt);
    } else {
        agents.setFixRepositoriesProblem(QStringLiteral("Couldn't look for Claude's workflow in ") + tracker.name +
                                         QStringLiteral(": ") + describe(check.error()));
    }
    // Reads the kept answer, not this request's result: after a failed request an earlier
    // "missing" still counts, while a tracker without any answer has no entry and ends here.
    const auto held = agents.claudeWorkflows().find(tracker.id);
    if (held == agents.claudeWorkflows().end() || held->second != GitHubWorkflowCheck::missing)
        co_return;
    const FixAutoStart settings = fixAutoStart(model, tracker.tracker, tracker.id);
    // Storing the settings unchanged is enough: storeFixAutoStart asks autoStartNote, which finds
    // the workflow missing, and so isOn is saved as false.
    if (settings.agent == CodingAgent::claudeCode)
        storeFixAutoStart(model, settings, tracker);
}

QCoro::Task<> trackers::loadLinearAgents(AppModel& model) {
    const std::optional<QString> key = secret(model, Keychain::linearApiKey);
    if (!key)
        co_return;
    ModelPointer self(&model);
    const LinearClient client = linearClient(model, *key);
    LinearClient::Result<JSONValue> answer = co_await client.request(LinearClient::kAgentsQuery);
    if (!self)
        co_return;
    if (!answer) {
        agentsState(model).setFixRepositoriesProblem(
            QStringLiteral("Couldn't read the agents in your Linear workspace: ") + describe(answer.error()));
        co_return;
    }
    std::vector<LinearAgentUser> users;
    for (const LinearAgent& agent : LinearClient::agents(*answer))
        users.push_back(LinearAgentUser{agent.id, agent.name});
    agentsState(model).setLinearAgents(std::move(users));
}

} // namespace brx
