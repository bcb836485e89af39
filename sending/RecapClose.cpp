#include "sending/RecapClose.h"

#include "agents/AgentLaunch.h"
#include "ai/DraftingBlocks.h"
#include "model/records/FirstName.h"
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

QString meetings::recapRecipientNames(const RecapRef::RecipientList& recipients, const QLocale& locale) {
    TextList names;
    for (const RecapRef::Recipient& r : recipients) {
        const QString first = firstName(r.name);
        names.push_back(first.isEmpty() ? r.email : first);
    }
    if (names.size() < 4)
        return drafting::andList(names, locale);
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + QString::number(names.size() - 2) +
           QStringLiteral(" more");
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
