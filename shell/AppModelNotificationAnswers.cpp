// The answers to our notifications: opening what a notification names, and an
// agent's decision or choice given from a notification.

#include "day/NotificationGroups.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "shell/NotificationAnswers.h"

#include "agents/AgentAsks.h"
#include "agents/AgentQuestions.h"
#include "agents/PermissionRequests.h"
#include "ui/AppUpdater.h"
#include "ui/NotificationDelegate.h"
#include "ui/ShowMainWindow.h"
#include "triage/CardTexts.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

bool startsWithAny(const QString& id, std::initializer_list<const char*> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const char* p) { return id.startsWith(QLatin1String(p)); });
}

} // namespace

NotificationDelegate& shell::notificationAnswers(AppModel& model) {
    if (!notificationDelegate(model)) notificationDelegate(model) = std::make_shared<NotificationDelegate>();
    return *notificationDelegate(model);
}

void shell::openFromNotification(AppModel& model, const QString& id) {
    if (id == QLatin1String(AppUpdater::kNoticeID)) {
        AppUpdater::shared().checkForUpdates();
        return;
    }
    if (id == QLatin1String("icon-hidden") || id == QLatin1String("still-here")) {
        showMainWindow();
        return;
    }
    if (startsWithAny(id, {"agents-finished:", "they-wrote:"})) {
        if (const std::optional<QString> card = day::firstOpenCardOfGroup(model, id))
            showItemFromSimpleLook(model, *card);
        showMainWindow();
        return;
    }
    // A failed send's notice names its card after "sendfailed:".
    static const QLatin1String failedSend("sendfailed:");
    const QString card = id.startsWith(failedSend) ? id.mid(failedSend.size()) : id;
    switch (triage::notificationTarget(card, coreState(model).loops())) {
    case triage::NotificationTarget::dayRhythm: showMainWindow(); return;
    case triage::NotificationTarget::gone: return;
    case triage::NotificationTarget::card:
        showItemFromSimpleLook(model, card);
        showMainWindow();
        return;
    }
}

void shell::agentDecisionFromNotification(AppModel& model, const QString& id, const AgentDecision& decision) {
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status != Loop::Status::open) return;
    // An allow from now on is guarded like a one-time allow: it lets the
    // same command through again without a look. A dangerous command (one
    // that sends a message as the user among them) or one of the risky kinds
    // opens its card instead.
    const bool allows =
        decision.kind() == AgentDecision::Case::allow || decision.kind() == AgentDecision::Case::allowAlways;
    if (allows && loop->kind == Loop::Kind::approval) {
        // The same test that left Allow off the notification.
        if (agents::approvalCategory(*loop) == QLatin1String("agent-approval-risky")) {
            const std::function<void(const QString&)> open = shell::notificationAnswers(model).onOpenLoop;
            if (open)
                open(id);
            else
                shell::openFromNotification(model, id);
            return;
        }
    }
    agents::answerAgentAsk(model, id, decision);
}

void shell::agentChoiceFromNotification(AppModel& model, const QString& id, qsizetype index) {
    const Loop* loop = findLoop(model, id);
    if (!loop || loop->status != Loop::Status::open || !loop->agent || !loop->agent->questions) return;
    const AgentQuestionList& questions = *loop->agent->questions;
    // Only a question that was posted with one-tap buttons is answered by one.
    const std::optional<std::vector<QString>> choices = agents::oneTapChoices(questions);
    if (!choices || index < 0 || index >= qsizetype(choices->size())) return;
    const AgentQuestion& q = questions.front();
    TextMap<QString> answers;
    answers.emplace(q.question, q.options[std::size_t(index)].label);
    agents::answerAgentAsk(model, id, AgentDecision::answers(std::move(answers)));
}

} // namespace brx
