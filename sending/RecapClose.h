#pragma once

// What a meeting's recap card does when the user finishes it: whether it has
// something to send, which coding agent the promises made in the meeting
// would open in, and "Close this loop" itself.

#include "model/records/CodingAgent.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// The recap's e-mail is due: it has recipients whose e-mail has not gone,
// and a draft that is not blank.
bool recapMailDue(const Loop& card);

// The recap has something to send: its e-mail is due, or a Slack post with
// a channel and text that is not blank.
bool recapHasSomethingToSend(const Loop& card);

// The agent "Close this loop" opens the recap's promises in: the chosen
// agent when it can be reached here (the copy choice needs nothing), else
// the fallback agent; none when that is Cursor or the copy choice, which
// take one prompt at a time.
std::optional<CodingAgent> closeLoopAgent(const AppModel& model);

// Whether "Close this loop" on `recap` may open the promise card in `agent`:
// it has plan steps, no work started on it, the agent can take it, the user
// did not untick it on the recap, and it was not started in the last day.
bool canCloseLoopStart(const AppModel& model, const Loop& promise, CodingAgent agent, const Loop& recap);

// The recap's promises (in their order) that "Close this loop" would open in
// the agent; none without an agent that takes several prompts.
std::vector<Loop> closeLoopStarts(const AppModel& model, const Loop& recap);

// Why "Close this loop" opens none of the recap's planned promises: the
// chosen agent (Cursor or the copy choice) takes one prompt at a time; none
// otherwise, or when no promise has a plan to start.
std::optional<QString> closeLoopAgentNote(const AppModel& model, const Loop& recap);

// Ticks (`on`) or unticks the promise `promiseId` on the recap card
// `recapId`, for this run.
void setCloseLoopSkip(AppModel& model, const QString& promiseId, bool on, const QString& recapId);

// The title of a promise's row on its recap card: its shown title, and
// ", for " and its person's first name when there is one.
QString startRowTitle(const Loop& promise);

// The recap's main action is "Close this loop" rather than "Send": it has a
// Slack post with a channel and text that is not blank, or promises to open.
bool hasRecapPostOrStarts(const AppModel& model, const Loop& recap);

// "Close this loop" on the open recap card `id`: sends what is due of it
// (unless the account to send from is not connected here, when nothing is
// sent and nothing starts), then opens its promises in the agent; a card
// with nothing to send and nothing left to wait for closes once one opened.
// A notice says what opened.
void closeRecapLoop(AppModel& model, const QString& id);

} // namespace brx::meetings
