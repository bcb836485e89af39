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

// The promise cards of the recap's meeting that "Close this loop" would open
// in the agent.
// Still missing: the recap's promises of its meeting, and which of them may
// start (a plan, no work started, not unticked, not started within a day);
// until they exist there are none.
std::vector<Loop> closeLoopStarts(const AppModel& model, const Loop& recap);

// The recap's main action is "Close this loop" rather than "Send": it has a
// Slack post with a channel and text that is not blank, or promises to open.
bool hasRecapPostOrStarts(const AppModel& model, const Loop& recap);

// "Close this loop" on the open recap card `id`: sends what is due of it
// (unless the account to send from is not connected here, when nothing is
// sent and nothing starts), then opens its promises in the agent.
// Still missing: opening the promises, closing a card that had nothing to
// send and the notice of what started; they come with the recap's promises.
void closeRecapLoop(AppModel& model, const QString& id);

} // namespace brx::meetings
