// Starting a coding agent on a card.
//
// Still missing: asking the desktop which application opens each agent's
// start link, building the task prompt, opening the agent's link or copying
// the prompt, and the notice with undo. Until then an agent counts as
// reachable only when the model already knows its link handler, copying the
// prompt is no way to start (nothing would be copied, so nothing claims a
// start for it), and a start is recorded but opens nothing, so it reports
// that the agent did not open.

#include "agents/AgentLaunch.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "trackers/FixCards.h"

#include <QUrl>

#include <algorithm>
#include <ranges>

namespace brx {

bool agents::hasLinkHandler(const AppModel& model, CodingAgent agent) {
    const AgentsState& a = model.agents();
    switch (agent) {
    case CodingAgent::claudeCode:
        return a.claudeLinkHandler.value_or(false);
    case CodingAgent::codex:
        return a.codexLinkHandler.value_or(false);
    case CodingAgent::cursor:
        return a.cursorLinkHandler.value_or(false);
    case CodingAgent::grokBot:
        return a.grokBotLinkHandler.value_or(false);
    case CodingAgent::copy:
        // Until the prompt can be copied, this choice starts nothing here.
        return false;
    }
    return false;
}

std::optional<CodingAgent> agents::fallbackCodingAgent(const AppModel& model) {
    const auto eligible = [&](CodingAgent agent) {
        return agent != CodingAgent::grokBot && agent != CodingAgent::copy && hasLinkHandler(model, agent);
    };
    for (const QString& heard : std::views::reverse(model.core().prefs().agentsHeardFrom))
        if (const std::optional<CodingAgent> agent = enumFromText<CodingAgent>(heard); agent && eligible(*agent))
            return agent;
    for (const CodingAgent agent : {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor})
        if (eligible(agent))
            return agent;
    return std::nullopt;
}

bool agents::canStart(const AppModel& model, const Loop&, CodingAgent agent) { return hasLinkHandler(model, agent); }

std::vector<CodingAgent> agents::codingAgents(const AppModel& model, const Loop& card) {
    std::optional<CodingAgent> preferred;
    const std::optional<CodingAgent> chosen =
        enumFromText<CodingAgent>(model.core().prefs().codingAgent.value_or(QString()));
    if (chosen == CodingAgent::copy)
        preferred = CodingAgent::copy;
    else if (chosen && hasLinkHandler(model, *chosen))
        preferred = chosen;
    else
        preferred = fallbackCodingAgent(model);
    std::vector<CodingAgent> kept;
    for (const CodingAgent agent : {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor, CodingAgent::grokBot})
        if (canStart(model, card, agent))
            kept.push_back(agent);
    if (preferred && std::ranges::find(kept, *preferred) != kept.end()) {
        std::erase(kept, *preferred);
        kept.insert(kept.begin(), *preferred);
    }
    return kept;
}

bool agents::startCodingAgent(AppModel& model, const QString& cardId, CodingAgent agent,
                              const std::optional<QString>&) {
    const std::vector<Loop>& loops = model.core().loops();
    const auto card = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == cardId; });
    if (card == loops.end() || !canStart(model, *card, agent))
        return false;
    model.agents().agentStarts[cardId] = AgentStartAsk{cardId, model.core().exactNow};
    return false;
}

bool agents::agentCanTake(const Loop& card) {
    switch (card.source) {
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
        return false;
    default:
        break;
    }
    for (const char* prefix : {"nonotes:", "update:", "circleback:", "quiet:", "candidate:"})
        if (hasIdPrefix(card.id, prefix))
            return false;
    if (card.kind == LoopKind::review)
        return card.source == LoopSource::github && card.link &&
               QUrl(card.link->text).path().contains(QLatin1String("/pull/"));
    return isAgentWork(card);
}

bool agents::isAgentWork(const Loop& card) {
    return card.source == LoopSource::linear || card.kind == LoopKind::promise || trackers::isCustomerReport(card);
}

std::optional<QString> agents::agentWorkContext(const AppModel&, const Loop&) { return std::nullopt; }

std::optional<CardWork::Run> agents::shownRun(const Loop& card) {
    if (!card.work || !card.work->run)
        return std::nullopt;
    const CardWork::Run& run = *card.work->run;
    if (card.workFromServer.value_or(false) || run.link)
        return run;
    return std::nullopt;
}

std::optional<Url> agents::runLinkURL(const CardWork::Run& run) {
    if (!run.link)
        return std::nullopt;
    const QUrl url(*run.link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return Url(*run.link);
}

} // namespace brx
