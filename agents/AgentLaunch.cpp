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

} // namespace brx
