#pragma once

// The named changes of one stored loop. Each writes only fields of the loop it
// is given and of that loop's reference records, in a fixed order; a part that
// writes inside an optional reference record runs only while that record is
// present and never creates it. `now` is the model's clock at the change.
// The app model applies them through changeLoop (model/ModelLoopChanges.cpp),
// which does the after-change work once per change.

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/records/KnownAddressChoice.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx::LoopChanges {

// ---- Rules the changes share

// The undo window of a send, in seconds.
inline constexpr double kSendUndoSeconds = 8;
// The most user-perceived characters of a title and a preview made from a
// message's text, before the ellipsis.
inline constexpr qsizetype kTitleCharacters = 140;
inline constexpr qsizetype kPreviewCharacters = 3000;
// The rank of a reminder that comes up, and the to-do mark.
inline constexpr double kReminderCameRank = 3.5;
inline constexpr double kTodoMark = 1.0;

// Status sending, the send due `kSendUndoSeconds` after `now`, no interrupted
// or started send.
void sendCountdown(Loop& l, Timestamp now);
// Status open, no resolution, no close time.
void reopen(Loop& l);
// No draft, original draft, model draft or edit time.
void dropDraftFields(Loop& l);
// A change by hand to what will be sent: the first one keeps the draft as it
// was in `originalDraft`; every one moves `draftEditedAt` to `now`.
void editStamp(Loop& l, Timestamp now);
// The offered meeting times of a new draft: the start of the last slot and the
// slots, both absent for an empty list.
void offerSlots(Loop& l, const std::vector<DateInterval>& offered);

// The title a message's text gives: its first non-empty line (the whole text
// when there is none), cut at 140 characters.
QString titleFromText(QStringView text);
// The preview a message's text gives: the whole text cut at 3000 characters.
QString previewFromText(QStringView text);

// The number in its shortest decimal form that reads back exactly, always with
// a fraction ("1700000000.0", "1700000000.25"); exponent form below 1e-4 and
// above 2^54 ("1e-05").
QString shortestNumberText(double value);
// The key that names one reporter's conversation: "gmail:" and the thread id;
// else "slack:", the channel, ":" and the reply thread (the message ts when
// there is none); else the name, ":" and the report time in seconds since 1970.
QString reporterKey(const FixReporter& reporter);

// ---- The changes

// Closed: status done, the resolution, closed now, no send time; closedByJudgment
// true when an AI judgment closed it, else absent.
void stampLoopClosed(Loop& l, Timestamp now, const QString& resolution, bool byJudgment);
// Back to open after a cancelled send; an agent's draft of a hand-off step goes.
void resetLoopSending(Loop& l, Timestamp now);
// The calendar hold is gone.
void dropLoopHold(Loop& l, Timestamp now);
// Back from a snooze or a wait; a reminder whose moment has not come comes up.
void unsnoozeLoop(Loop& l, Timestamp now);

// A reply's send countdown, clearing an earlier failure first.
void startSendCountdown(Loop& l, Timestamp now);
// The drafter's answer: the draft, the gist when one is given, the stance, and
// the offered times; the edit fields stay.
void putModelDraft(Loop& l, Timestamp now, const QString& draft, const std::optional<QString>& gist,
                   const std::optional<Stance>& stance, const std::vector<DateInterval>& offeredSlots);
// The countdown ran out: the send starts at `now` (the system clock's time).
void markSendStarted(Loop& l, Timestamp now);

// The user's sent message answered only part of the card.
void markAnsweredInPart(Loop& l, Timestamp now);

// Switches the agent draft's recipient at `index` to the known address or back
// to the address as written; nothing for an index outside the recipients.
void chooseDraftRecipient(Loop& l, Timestamp now, qint64 index, bool useKnown,
                          const KnownAddressChoice& choice);

// The user waits anyway.
void keepWaitingAnyway(Loop& l, Timestamp now);
// The user's own edit of the draft; blank text drops the draft.
void editDraftByHand(Loop& l, Timestamp now, const QString& text);

// On the to-do list.
void markTodo(Loop& l, Timestamp now);

// The send did not go through.
void markSendFailed(Loop& l, Timestamp now);
// The promise's reply is being written, or no longer.
void markWritingStarted(Loop& l, Timestamp now);
void clearWritingStarted(Loop& l, Timestamp now);
// The connector item is completed (true) or not (false clears the mark).
void setConnectorCompleted(Loop& l, Timestamp now, bool completed);
// Keeps (true) or drops (false) a reply-all recipient; an edit by hand.
void toggleDroppedRecipient(Loop& l, Timestamp now, const QString& address, bool keep);

// The Slack draft reaches the whole channel, and how many it reaches.
void setSlackBroadcast(Loop& l, Timestamp now, bool broadcast);
void setSlackMembers(Loop& l, Timestamp now, qint64 members);

// The Slack message behind the card was edited: title, preview and deadline
// words from its new text; the draft and offered times go when `dropDraft`.
void refreshSlackLoopText(Loop& l, Timestamp now, const QString& text, const QString& previousPreview,
                          bool dropDraft);

// The message to this address bounced; the draft goes.
void markBounced(Loop& l, Timestamp now, const QString& address);
// The quiet-day summary asked whether the user still waits.
void markAskedStillWaiting(Loop& l, Timestamp now);
// Back to open.
void reopenLoop(Loop& l, Timestamp now);

// The answer to an invitation and its send countdown.
void startRSVPCountdown(Loop& l, Timestamp now, RSVP answer);
// Whether the user is copied blind on the introduction; an edit by hand.
void setBccSender(Loop& l, Timestamp now, bool bcc);
// A draft written for the loop; the other draft fields stay.
void putDraft(Loop& l, Timestamp now, const QString& draft);

// The person wrote: back on the list.
void bringBackWhenTheyWrote(Loop& l, Timestamp now);
// Set aside until the person writes.
void markSetAsideForThem(Loop& l, Timestamp now);

// The paid-already check ran.
void markPaidChecked(Loop& l, Timestamp now);
// A promise plan with these steps.
void putPromisePlan(Loop& l, Timestamp now, const QString& steps);

// The time proposal and the draft go.
void dropProposalAndDraft(Loop& l, Timestamp now);
// The user's answer to the proposed times.
void answerTimeProposal(Loop& l, Timestamp now, RSVP answer);
// Leaves the reporter with `key` out of the fix note (true) or tells them too.
void setReporterLeftOut(Loop& l, Timestamp now, const QString& key, bool leaveOut);
// Back to open, waiting anyway.
void reopenToWaitAnyway(Loop& l, Timestamp now);

// A reply that proposes these times, with its draft.
void putTimeProposal(Loop& l, Timestamp now, const std::vector<DateInterval>& times, const QString& draft);
// The draft rewritten to hold a time instead of saying yes.
void editDraftToHold(Loop& l, Timestamp now, const QString& draft, const QString& timeWords);
// The draft changed back to a yes.
void editDraftWithStance(Loop& l, Timestamp now, const QString& draft);

// A draft offering free times; the edit fields are cleared.
void putOpenTimesDraft(Loop& l, Timestamp now, const QString& draft, const std::optional<QString>& gist,
                       const std::optional<Stance>& stance, const std::vector<DateInterval>& offeredSlots);

// The recap's Slack post: its text, where it goes, or no post.
void setRecapPostText(Loop& l, Timestamp now, const QString& text);
void setRecapPostPlace(Loop& l, Timestamp now, const QString& channel, const QString& place);
void dropRecapPost(Loop& l, Timestamp now);

// One hand-off step ticked or unticked; every step done.
void stampHandoffStep(Loop& l, Timestamp now, qint64 index, bool done);
void finishHandoffSteps(Loop& l, Timestamp now);

// "Added by " and the adding agent's name.
void markAddedBy(Loop& l, Timestamp now, LoopSource source);
// The user's edit of an agent's draft; the first keeps the agent's text.
void editAgentDraftText(Loop& l, Timestamp now, const QString& text);
// The agent's draft is discarded.
void discardAgentDraft(Loop& l, Timestamp now);
// "Not for an agent": an empty plan.
void putPlanAway(Loop& l, Timestamp now);
// The agent's draft went: open again with no send fields; with `dropOwnDraft`
// the card's own draft goes too.
void clearSentAgentDraft(Loop& l, Timestamp now);
void clearSentAgentDraftAndDraft(Loop& l, Timestamp now, bool dropOwnDraft);
// An agent asks again for the same review.
void renewReviewRequest(Loop& l, Timestamp now, const QString& title, const std::optional<QString>& detail,
                        const AgentQuestion& question);
// An agent's draft's send countdown; an earlier failure stays.
void startAgentDraftCountdown(Loop& l, Timestamp now);

// A coding agent started on the card's task.
void recordAgentRun(Loop& l, Timestamp now, LoopSource agent, const QString& sessionId, const QString& cwd);
void markWorkStarted(Loop& l, Timestamp now, LoopSource agent, const QString& sessionId, const QString& cwd);

// The promise's pull request goes.
void dropPullRequest(Loop& l, Timestamp now);
// The pushed branch goes, and a run's pull-request page that was never opened.
void markRunUnopened(Loop& l, Timestamp now);

// A done card whose Linear issue was reopened.
void reopenFromLinear(Loop& l, Timestamp now);

// The filing of the fix ended.
void clearFilingSince(Loop& l, Timestamp now);
// The fix comes back onto the list.
void bringFixBack(Loop& l, Timestamp now);
// A draft only when the card has none.
void putDraftIfNone(Loop& l, Timestamp now, const QString& draft);
// The draft goes.
void dropDraft(Loop& l, Timestamp now);
// The note to the reporter with `key`; a blank note leaves them out.
void setReporterNote(Loop& l, Timestamp now, const QString& key, const QString& note);

// The cloud run's problem, its quiet stop, and its stop.
void setCloudRunProblem(Loop& l, Timestamp now, const QString& problem);
void stopCloudRunQuietly(Loop& l, Timestamp now);
void stopCloudRun(Loop& l, Timestamp now);

// A send keeps the connector item.
void markConnectorKeptBySend(Loop& l, Timestamp now);
// The connector item was reopened.
void reopenConnectorItem(Loop& l, Timestamp now);

// Title and preview from the re-read Slack message with `ts`.
void refreshSlackCardText(Loop& l, Timestamp now, const QString& ts, const QString& text);
// "A message in " and the place, for a message whose text could not be read.
void nameSlackCardPlace(Loop& l, Timestamp now, const SlackRef& slack);

// The reminder came up, by `via`.
void markReminderCame(Loop& l, Timestamp now, const QString& via);

} // namespace brx::LoopChanges
