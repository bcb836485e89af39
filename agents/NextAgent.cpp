#include "agents/NextAgent.h"

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include <algorithm>

namespace brx {

// Still missing: focusing a card also shows it and switches the list to a
// view that holds it, with the list's animation. Until then the next waiting
// card only takes the keyboard focus.
void agents::showNextWaitingAgent(AppModel& model) {
    // The cards of the needs-you list a coding agent waits on: open cards
    // from an agent, or cards carrying an agent's draft.
    const std::vector<Loop>& list = model.needsYou();
    const auto waits = [](const Loop& loop) {
        return (loop.status == Loop::Status::open && loop.isFromCodingAgent()) || loop.agentDraft;
    };
    // The first waiting card after the focused one, in list order, going
    // round to the first one at the end.
    const std::optional<QString>& focused = model.core().focusedLoopID();
    const auto current =
        focused ? std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == *focused; }) : list.end();
    auto next = current == list.end() ? list.end() : std::find_if(std::next(current), list.end(), waits);
    if (next == list.end())
        next = std::find_if(list.begin(), list.end(), waits);
    if (next == list.end()) {
        model.showToast(
            Toast::plain(QStringLiteral("No coding agent is waiting on you"), model.core().exactNow));
        return;
    }
    const QString id = next->id; // the list may be computed again on the change
    model.core().setFocusedLoopID(id);
}

} // namespace brx

namespace brx {

namespace {
// A session that has taken this many prompts in a row from us is not held again.
constexpr qint64 kPromptsInARow = 8;

qint64 promptsTaken(const AppModel& model, const QString& sessionId) {
    const auto& taken = model.agents().promptsInARow();
    const auto it = taken.find(sessionId);
    return it == taken.end() ? 0 : it->second;
}
} // namespace

bool agents::mayHoldForNextPrompt(const AppModel& model, const QString& sessionId, LoopSource agent) {
    return model.agents().agentsSetUp().count(agent) > 0 && promptsTaken(model, sessionId) < kPromptsInARow;
}

// Still missing: the quick answers for a last message that offers to go on
// and the model's own suggestions.
void agents::suggestNextPrompt(AppModel&, const QString&) {}

bool agents::reachedPromptsInARow(const AppModel& model, const Loop& card) {
    return card.agent && promptsTaken(model, card.agent->sessionId) >= kPromptsInARow;
}

} // namespace brx
