#pragma once

#include "model/records/Stance.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/records/KnownAddressChoice.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// Named changes of one loop, each through changeLoop (model/ModelLoopChanges.cpp).
// Each applies the change of the same name in model/LoopChanges.h at exactNow;
// an id that no loop has changes nothing.
// Status done, the resolution, closedAt now, no send time; closedByJudgment
// true when the close comes from a judgment, else absent.
void stampLoopClosed(AppModel& model, const QString& id, const QString& text, bool byJudgment);
// Back to open after a cancelled send.
void resetLoopSending(AppModel& model, const QString& id);
// The calendar hold is gone.
void dropLoopHold(AppModel& model, const QString& id);
// Back from a snooze or a wait; a reminder whose moment has not come comes up.
void unsnoozeLoop(AppModel& model, const QString& id);

// A reply's send countdown, clearing an earlier failure.
void startSendCountdown(AppModel& model, const QString& id);
// The drafter's answer with its gist, stance and offered times.
void putModelDraft(AppModel& model, const QString& id, const QString& draft,
                   const std::optional<QString>& gist, const std::optional<Stance>& stance,
                   const std::vector<DateInterval>& offeredSlots);
// The countdown ran out; the send starts now by the system clock.
void markSendStarted(AppModel& model, const QString& id);

// The user's sent message answered only part of the card.
void markAnsweredInPart(AppModel& model, const QString& id);
// The agent draft's recipient at `index` goes to the known address or back to
// the address as written.
void chooseDraftRecipient(AppModel& model, const QString& id, qint64 index, bool useKnown,
                          const KnownAddressChoice& choice);

// The user waits anyway.
void keepWaitingAnyway(AppModel& model, const QString& id);
// The user's own edit of the draft; blank text drops the draft.
void editDraftByHand(AppModel& model, const QString& id, const QString& text);
// On the to-do list.
void markTodo(AppModel& model, const QString& id);

// The send did not go through.
void markSendFailed(AppModel& model, const QString& id);
// The promise's reply is being written, or no longer.
void markWritingStarted(AppModel& model, const QString& id);
void clearWritingStarted(AppModel& model, const QString& id);
// The connector item is completed (true) or not (false clears the mark).
void setConnectorCompleted(AppModel& model, const QString& id, bool completed);
// Keeps (true) or drops (false) a reply-all recipient.
void toggleDroppedRecipient(AppModel& model, const QString& id, const QString& address, bool keep);

// The Slack draft reaches the whole channel, and how many it reaches.
void setSlackBroadcast(AppModel& model, const QString& id, bool broadcast);
void setSlackMembers(AppModel& model, const QString& id, qint64 members);
// The Slack message behind the card was edited.
void refreshSlackLoopText(AppModel& model, const QString& id, const QString& text,
                          const QString& previousPreview, bool dropDraft);

// The message to `address` bounced; the draft goes.
void markBounced(AppModel& model, const QString& id, const QString& address);
// The quiet-day summary asked whether the user still waits.
void markAskedStillWaiting(AppModel& model, const QString& id);
// Back to open.
void reopenLoop(AppModel& model, const QString& id);

// The answer to an invitation and its send countdown.
void startRSVPCountdown(AppModel& model, const QString& id, RSVP answer);
// Whether the user is copied blind on the introduction.
void setBccSender(AppModel& model, const QString& id, bool bcc);
// A draft written for the loop; the other draft fields stay.
void putDraft(AppModel& model, const QString& id, const QString& draft);

// The person wrote: back on the list.
void bringBackWhenTheyWrote(AppModel& model, const QString& id);
// Set aside until the person writes.
void markSetAsideForThem(AppModel& model, const QString& id);

// The paid-already check ran.
void markPaidChecked(AppModel& model, const QString& id);
// A promise plan with these steps.
void putPromisePlan(AppModel& model, const QString& id, const QString& steps);

// The time proposal and the draft go.
void dropProposalAndDraft(AppModel& model, const QString& id);
// The user's answer to the proposed times.
void answerTimeProposal(AppModel& model, const QString& id, RSVP answer);
// Leaves the reporter with `key` out of the fix note (true) or tells them too.
void setReporterLeftOut(AppModel& model, const QString& id, const QString& key, bool leaveOut);
// Back to open, waiting anyway.
void reopenToWaitAnyway(AppModel& model, const QString& id);

// A reply that proposes these times, with its draft.
void putTimeProposal(AppModel& model, const QString& id, const std::vector<DateInterval>& times,
                     const QString& draft);
// The draft rewritten to hold a time ("Holding instead").
void editDraftToHold(AppModel& model, const QString& id, const QString& draft, const QString& timeWords);
// The draft changed back to a yes ("Saying yes instead").
void editDraftWithStance(AppModel& model, const QString& id, const QString& draft);
// A draft offering free times; the edit fields are cleared.
void putOpenTimesDraft(AppModel& model, const QString& id, const QString& draft,
                       const std::optional<QString>& gist, const std::optional<Stance>& stance,
                       const std::vector<DateInterval>& offeredSlots);

// The recap's Slack post: its text, where it goes, or no post.
void setRecapPostText(AppModel& model, const QString& id, const QString& text);
void setRecapPostPlace(AppModel& model, const QString& id, const QString& channel, const QString& place);
void dropRecapPost(AppModel& model, const QString& id);

// One hand-off step ticked or unticked (the caller checks the index); every
// step done.
void stampHandoffStep(AppModel& model, const QString& id, qint64 index, bool done);
void finishHandoffSteps(AppModel& model, const QString& id);

// "Added by " and the adding agent's name.
void markAddedBy(AppModel& model, const QString& id, LoopSource source);
// The user's edit of an agent's draft.
void editAgentDraftText(AppModel& model, const QString& id, const QString& text);
// The agent's draft is discarded.
void discardAgentDraft(AppModel& model, const QString& id);
// "Not for an agent": an empty plan.
void putPlanAway(AppModel& model, const QString& id);
// The agent's draft went: open again with no send fields; with `dropOwnDraft`
// the card's own draft goes too.
void clearSentAgentDraft(AppModel& model, const QString& id);
void clearSentAgentDraftAndDraft(AppModel& model, const QString& id, bool dropOwnDraft);
// An agent asks again for the same review.
void renewReviewRequest(AppModel& model, const QString& id, const QString& title,
                        const std::optional<QString>& detail, const AgentQuestion& question);
// An agent's draft's send countdown; an earlier failure stays.
void startAgentDraftCountdown(AppModel& model, const QString& id);

// A coding agent started on the card's task.
void recordAgentRun(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                    const QString& cwd);
void markWorkStarted(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                     const QString& cwd);

// The promise's pull request goes.
void dropPullRequest(AppModel& model, const QString& id);
// The pushed branch goes, and a run's pull-request page that was never opened.
void markRunUnopened(AppModel& model, const QString& id);
// A done card whose Linear issue was reopened.
void reopenFromLinear(AppModel& model, const QString& id);

// The filing of the fix ended.
void clearFilingSince(AppModel& model, const QString& id);
// The fix comes back onto the list.
void bringFixBack(AppModel& model, const QString& id);
// A draft only when the card has none.
void putDraftIfNone(AppModel& model, const QString& id, const QString& draft);
// The draft goes.
void dropDraft(AppModel& model, const QString& id);
// The note to the reporter with `key`; a blank note leaves them out.
void setReporterNote(AppModel& model, const QString& id, const QString& key, const QString& note);

// The cloud run's problem, its quiet stop, and its stop.
void setCloudRunProblem(AppModel& model, const QString& id, const QString& problem);
void stopCloudRunQuietly(AppModel& model, const QString& id);
void stopCloudRun(AppModel& model, const QString& id);

// A send keeps the connector item.
void markConnectorKeptBySend(AppModel& model, const QString& id);
// The connector item was reopened.
void reopenConnectorItem(AppModel& model, const QString& id);

// Title and preview from the re-read Slack message with `ts`.
void refreshSlackCardText(AppModel& model, const QString& id, const QString& ts, const QString& text);
// "A message in " and the place, for a message whose text could not be read.
void nameSlackCardPlace(AppModel& model, const QString& id, const SlackRef& slack);

// The reminder came up, by `via`.
void markReminderCame(AppModel& model, const QString& id, const QString& via);

// Removes every non-sample card of `source`; when any went, schedules a
// save. True when any went.
bool removeCardsOfSource(AppModel& model, Loop::Source source);

} // namespace brx::list
