#pragma once

// The next card a coding agent waits on (the agent hot key), and the next
// prompt of a session whose finished turn is held on its card: whether it
// may be held, and the ready-made prompts the card offers.

#include "foundation/Codec.h"
#include "model/LoopEnums.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// The cards of the needs-you list, in its order, on which a coding agent
// waits: open cards of Claude Code, Codex or Cursor, and cards of any source
// that carry an agent's draft.
std::vector<Loop> agentsWaiting(AppModel& model);
// Focuses the first waiting card after the focused one in list order, going
// round to the first after the last; false when no agent waits.
bool focusNextAgent(AppModel& model);
// The agent hot key: the next waiting card, or the toast "No coding agent is
// waiting on you".
void goToNextAgent(AppModel& model);

// A session that has taken this many prompts in a row from us is not held again.
inline constexpr qint64 kMostPromptsInARow = 8;
// The most ready-made prompts a card offers.
inline constexpr std::size_t kMostNextPromptSuggestions = 3;

// Whether the turn that just ended in the session `sessionId` of `agent` may
// be held open for the user's next prompt: not Cursor, the agent's hooks are
// set up, the user is not at the agent's terminal, and the session has taken
// fewer than eight prompts in a row from us.
bool mayHoldForNextPrompt(const AppModel& model, const QString& sessionId, LoopSource agent);
// Fills the ready-made prompts of the held card `cardId` ("agent-wait:" +
// session id): the quick answers at once, then, when AI use is allowed, the
// model's own proposals after them, three in all at most. A proposal that
// comes after the hold ended is dropped.
void suggestNextPrompt(AppModel& model, const QString& cardId);
// True when the card's session has taken eight prompts in a row from us; the
// card then shows a note in place of the composer.
bool reachedPromptsInARow(const AppModel& model, const Loop& card);

namespace NextPrompt {
// "Yes, go ahead" and "Not yet" when the last sentence of the message's last
// line is a question that offers to go on ("want me to", "shall i", …) and
// offers no choice (" or "); else nothing.
TextList quickSuggestions(const QString& message);
// The quick answers, then each of the model's proposals that no earlier
// entry equals ignoring case, three at most.
TextList merged(const TextList& quick, const TextList& proposed);
} // namespace NextPrompt

} // namespace brx::agents
