#include "list/CardOffers.h"

#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "list/CardActionHelpers.h"
#include "list/DraftOptions.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CodingAgent.h"
#include "trackers/FixCards.h"
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// The agents the card's fix or start offers go through: those offered for
// the card, then the copied prompt when `withCopy` and it can take the card.
std::vector<CodingAgent> offerAgents(const AppModel& model, const Loop& card, bool withCopy) {
    std::vector<CodingAgent> agents = agents::codingAgents(model, card);
    if (withCopy && agents::canStart(model, card, CodingAgent::copy))
        agents.push_back(CodingAgent::copy);
    return agents;
}

} // namespace

std::vector<OfferEntry> fixOffers(const AppModel& model, const Loop& card) {
    if (!trackers::isCustomerReport(card))
        return {};
    std::vector<OfferEntry> out;
    for (const CodingAgent agent : offerAgents(model, card, true))
        for (OfferEntry& entry : fixEntries(model, agent, card))
            out.push_back(std::move(entry));
    return out;
}

std::vector<OfferEntry> startOffers(const AppModel& model, const Loop& card) {
    if (card.status != Loop::Status::open || !agents::agentCanTake(card))
        return {};
    const QString verb = startVerb(card);
    const std::optional<QString> lastFolder = agents::agentWorkContext(model, card);
    std::vector<OfferEntry> out;
    for (const CodingAgent agent : offerAgents(model, card, true))
        for (OfferEntry& entry : startEntries(model, agent, card, lastFolder, verb))
            out.push_back(std::move(entry));
    return out;
}

std::vector<RewriteOffer> rewriteOffers(const AppModel& model, const Loop& card) {
    // The draft options' own test: an open reply that does not answer a
    // no-reply address, with a drafter to rewrite it.
    if (!card.hasDraft() || card.agentDraft || !offersDraftOptions(card, model))
        return {};
    std::vector<RewriteOffer> out;
    for (const DraftOption& option : draftOptions(card, coreState(model).exactNow))
        out.push_back({option.title, option.help});
    return out;
}

QString whenLine(const AppModel& model, const Loop& card) {
    const QString phrase = dayAndTimeWords(card.receivedAt, coreState(model).exactNow, Calendar::current());
    if (card.kind != Loop::Kind::followUp)
        return phrase;
    const bool lower = phrase.startsWith(QLatin1String("Today")) || phrase.startsWith(QLatin1String("Yesterday"));
    return QStringLiteral("You wrote ") + (lower ? lowercaseFirstLetter(phrase) : phrase);
}

} // namespace brx::list
