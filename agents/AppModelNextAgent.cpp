#include "model/AppModel.h"

#include <algorithm>

namespace brx {

// Still missing: focusing a card also shows it and switches the list to a
// view that holds it, with the list's animation. Until then the next waiting
// card only takes the keyboard focus.
void AppModel::showNextWaitingAgent() {
    // The cards of the needs-you list a coding agent waits on: open cards
    // from an agent, or cards carrying an agent's draft.
    const std::vector<Loop>& list = needsYou();
    std::vector<const Loop*> waiting;
    for (const Loop& loop : list) {
        const bool fromAgent = loop.source == Loop::Source::claudeCode || loop.source == Loop::Source::codex ||
                               loop.source == Loop::Source::cursor;
        if ((loop.status == Loop::Status::open && fromAgent) || loop.agentDraft)
            waiting.push_back(&loop);
    }
    if (waiting.empty()) {
        showToast(Toast::plain(QStringLiteral("No coding agent is waiting on you"), exactNow));
        return;
    }
    // The first waiting card after the focused one, in list order, going
    // round to the first one at the end.
    const std::optional<QString>& focused = focusedLoopID();
    const auto positionOf = [&](const QString& id) -> qsizetype {
        const auto it = std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == id; });
        return it == list.end() ? -1 : qsizetype(it - list.begin());
    };
    const qsizetype current = focused ? positionOf(*focused) : -1;
    const Loop* next = waiting.front();
    for (const Loop* loop : waiting)
        if (positionOf(loop->id) > current) {
            next = loop;
            break;
        }
    const QString id = next->id; // the list may be computed again on the change
    setFocusedLoopID(id);
}

} // namespace brx
