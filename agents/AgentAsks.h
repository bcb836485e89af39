#pragma once

#include "foundation/Clock.h"
#include "model/AgentDecision.h"
#include "model/LoopEnums.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// ---- A coding agent waiting on the user (agents/AgentAsks.cpp).
// `pending` holds the waiting requests by key (the request id of an ask's card,
// or "agent-wait:" and a session id); each is resumed exactly once, always
// from the event loop and never from inside the call that settles it, because
// resuming runs the agent's hook handler, which may call back into the model.

// Waits up to `waitSeconds` on the model clock for the user's answer to the
// request `requestId`. A newer wait for the same request gives this one up;
// so does the time-out, and giveUpAgentWaits. Gives the decision, or nothing
// when the wait was given up. Once resumed it no longer touches the model, so
// it may end after the model is gone.
QCoro::Task<std::optional<AgentDecision>> waitForReview(AppModel& model, const QString& requestId,
                                                        double waitSeconds);
// Waits on the model clock for the user's answer to the ask `requestId` (a
// card's id, or "agent-wait:" and a session id). A wait stored under the same
// id before ends first, with no decision. After the hold
// (`agentHoldSeconds`, at least 300 s in all for an ask relayed to Slack) the
// ask is handed back to the terminal; `hungUp` cancelled withdraws it as the
// agent stopping; each acts only on this wait, never on a newer one. Gives the
// decision, or nothing when the wait ended without the user. Once resumed it
// no longer touches the model.
QCoro::Task<std::optional<AgentDecision>> waitForDecision(AppModel& model, const QString& requestId,
                                                          bool closesOnExpiry, CancelToken hungUp = CancelToken());
// The most asks (permission requests, questions, held stops, reviews) that
// wait on the user at once: for one session, and in all. Each holds its
// agent's connection, and with it a file descriptor, for as long as it waits.
inline constexpr int kMostWaitingAsksPerSession = 16;
inline constexpr int kMostWaitingAsks = 128;
// True while one more ask of the session `sessionId` may wait on the user.
// An ask beyond the caps is answered at once as a hold that ran out is: it
// is left for the agent's terminal, with no card (a runaway agent cannot
// hold the program's descriptors or flood the list). Logged.
bool roomForWaitingAsk(const AppModel& model, const QString& sessionId);
// Ends the wait under `id` as run out (nothing when none is stored): a
// question card's questions are remembered as asked in the terminal; with
// `closesOnExpiry` the card closes as "Left for the terminal" and an approval
// or question card gives way to the session's card "Asked you in the
// terminal", else the card stays and its Slack relay hears that the agent
// waits in the terminal.
void handBackToTerminal(AppModel& model, const QString& id, bool closesOnExpiry);
// The session's card "Asked you in the terminal" for the approval or
// question card `ask` (nothing for another kind): the agent asks there now.
void showAskedInTerminal(AppModel& model, const Loop& ask);
// Ends the wait under `id` whose agent stopped asking: its open card, unless
// a waiting card, closes as the agent's name and " stopped asking".
void agentStoppedAsking(AppModel& model, const QString& id);
// Ends every ask of the session `sessionId` (only those on a card of `kind`
// when given), closing their cards with `text`; next-prompt waits stay.
void settleAgentAsks(AppModel& model, const QString& sessionId, std::optional<LoopKind> kind, const QString& text);
// The questions of the question card `id` are left to the terminal: the same
// questions are not raised again when the agent asks them there.
void rememberTerminalAsk(AppModel& model, const QString& id);
// Removes the wait stored in `pending` under `key` and resumes it with
// `decision` from the event loop; tells whether one was stored.
bool resumeAgentWait(AppModel& model, const QString& key, std::optional<AgentDecision> decision);
// True while a request waits on the ask `id`.
bool isAsking(const AppModel& model, const QString& id);
// Resumes every stored wait with nothing (from the event loop) and empties
// `pending`; at quit and when the model goes away.
void giveUpAgentWaits(AppModel& model);

// The user's answer `decision` to the ask `requestId`: hands it to the waiting
// request, closes the ask's card with a short sentence as its toast, and logs
// it. An answer that no agent waits for any more is not given: the toast
// says the agent stopped waiting; an instruction leaves the card open, any
// other answer closes a card that is still open with that sentence, and
// nothing is logged.
void answerAgentAsk(AppModel& model, const QString& requestId, const AgentDecision& decision);

// The project of an agent's working folder: its last component ("/a/b/"
// gives "b", "/" stays "/").
QString hookProject(const QString& cwd);

// True for a question card whose agent asked for a review ("request_review").
bool isReviewRequest(const Loop& loop);

// Hands the open ask `id` back to the agent's terminal: its questions are
// remembered as asked there, the waiting request is released with no
// decision and the card closes as "Left for the terminal". Nothing for an id
// without an open card.
void leaveToTerminal(AppModel& model, const QString& id);

// Puts an open review request away unanswered: the review flow reads it as
// set aside, the waiting request is denied, and the card closes as "Set
// aside without an answer". Nothing for any other card.
void setAsideReview(AppModel& model, const QString& id);

// True when the system stays quiet because the user sits at the agent's own
// terminal: the setting is on, a terminal, editor or agent application is in
// front, and either the Slack relay for when away is not set up or the user
// was active within the last 90 seconds.
bool quietAtTerminalNow(const AppModel& model);

} // namespace brx::agents
