#pragma once

#include "model/LoopEnums.h"

#include <QString>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// Focuses the next card of the needs-you list a coding agent waits on, going
// round after the last; when none waits, the toast "No coding agent is
// waiting on you" (agents/NextAgent.cpp).
void showNextWaitingAgent(AppModel& model);

// Whether the turn that just ended in the session `sessionId` of `agent` may
// be held open for the user's next prompt: the agent's hooks are set up and
// the session has not taken eight prompts in a row from us.
bool mayHoldForNextPrompt(const AppModel& model, const QString& sessionId, LoopSource agent);
// Fills the ready-made prompts of the held card `cardId`
// ("agent-wait:" + session id).
void suggestNextPrompt(AppModel& model, const QString& cardId);
// True when the card's session has taken eight prompts in a row from us; the
// card then shows a note in place of the composer.
bool reachedPromptsInARow(const AppModel& model, const Loop& card);

} // namespace brx::agents
