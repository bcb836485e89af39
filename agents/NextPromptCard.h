#pragma once

// The card of a coding-agent session whose turn has ended and that waits for
// the user's next prompt: one per session, "agent-wait:" + the session id. It
// shows what the agent said last (its closing question as the title), tells
// the user, and carries the turn's work once the transcript is read. A stop
// that is not held shows it only after the agent stays idle for a while.

#include "agents/HookEvents.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The most of the agent's last message the card keeps.
inline constexpr qsizetype kWaitingDetailCharacters = 400;
// The session's next-prompt card: its title the closing question of the kept
// message, else "Waiting for your next prompt".
Loop nextPromptCard(const HookInput& input, LoopSource agent, const QString& why,
                    const std::optional<QString>& lastMessage, Timestamp now);

// Raises or refreshes the session's card and tells the user: a new card (or
// one in place of "Asked you in the terminal") always, an open one again only
// when the agent is now `holding` for the prompt; never for an agent the user
// keeps quiet, nor while the user sits at the agent's terminal. A held turn
// is notified alone; any other joins the agents that finished together. For
// Claude Code the turn's work is read from its transcript.
void showNextPromptCard(AppModel& model, const HookInput& input, LoopSource agent, const QString& why,
                        const std::optional<QString>& lastMessage, bool holding);
// Shows the card after the model's `agentWaitDelay` (on its clock) unless
// cancelled first; the message is the last one kept for the session then.
void scheduleNextPromptCard(AppModel& model, const HookInput& input, LoopSource agent, const QString& why);
// Cancels and forgets the session's delayed showing, if any.
void cancelWaitingSoon(AppModel& model, const QString& sessionId);
// Ends the session's held wait without a prompt; the card stays as it is.
void releaseNextPromptWait(AppModel& model, const QString& sessionId);
// Closes the session's card that is not done yet with `text`.
void closeNextPromptCard(AppModel& model, const QString& sessionId, const QString& text);
// Forgets that the card `cardId` is held, and its ready-made prompts.
void forgetHeldPrompt(AppModel& model, const QString& cardId);

} // namespace brx::agents
