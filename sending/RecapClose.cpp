#include "sending/RecapClose.h"

#include "agents/AgentLaunch.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/LoopProperties.h"
#include "model/StandInCalls.h"
#include "sending/SendLoop.h"

namespace brx {

namespace {

bool postIsReady(const RecapRef& recap) {
    return recap.slack && recap.slack->channel && hasNonBlankText(recap.slack->text);
}

} // namespace

bool meetings::recapMailDue(const Loop& card) {
    return card.recap && !card.recap->to.empty() && card.recap->emailSent != true && card.hasDraft();
}

bool meetings::recapHasSomethingToSend(const Loop& card) {
    return card.recap && (recapMailDue(card) || postIsReady(*card.recap));
}

std::optional<CodingAgent> meetings::closeLoopAgent(const AppModel& model) {
    std::optional<CodingAgent> agent;
    if (const std::optional<QString>& chosen = model.core().prefs().codingAgent)
        agent = enumFromText<CodingAgent>(*chosen);
    if (agent && *agent != CodingAgent::copy && !agents::hasLinkHandler(model, *agent))
        agent.reset();
    if (!agent)
        agent = agents::fallbackCodingAgent(model);
    if (!agent || *agent == CodingAgent::cursor || *agent == CodingAgent::copy)
        return std::nullopt;
    return agent;
}

std::vector<Loop> meetings::closeLoopStarts(const AppModel&, const Loop&) { return {}; }

bool meetings::hasRecapPostOrStarts(const AppModel& model, const Loop& recap) {
    if (recap.recap && postIsReady(*recap.recap))
        return true;
    return !closeLoopStarts(model, recap).empty();
}

void meetings::closeRecapLoop(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    if (!found || found->kind != Loop::Kind::recap || found->status != Loop::Status::open)
        return;
    recordStandInCall(model, QStringLiteral("closeRecapLoop"), {id});
    const Loop card = *found;
    if (recapHasSomethingToSend(card)) {
        if (model.sendAccountNote(card))
            return;
        sending::sendLoop(model, id);
    }
}

} // namespace brx
