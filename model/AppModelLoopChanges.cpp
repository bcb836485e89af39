/*
 * Applies one named change at a time to a stored loop. The methods pass the loop with the given id
 * to the function of the same name in LoopChanges by way of changeLoop, which finds the loop,
 * changes it in place and then schedules a save. An id that is not stored changes nothing and
 * schedules nothing, and the caller is not told. The change has run by the time the method
 * returns, so the lambdas may capture their arguments by reference. The time handed over is the
 * model clock, exactNow, except for the start of a send.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"

#include "model/LoopChanges.h"
#include "triage/KnownAddressChoice.h"

namespace brx {

// The model clock matters here: the list of loops closed today skips a closedAt that lies after
// exactNow, so a closing stamped from the system clock could be missing there until the model
// clock caught up.
void AppModel::stampLoopClosed(const QString& id, const QString& text, bool byJudgment) {
    changeLoop(id, [&](Loop& l) { LoopChanges::stampLoopClosed(l, core().exactNow, text, byJudgment); });
}

// As long as a loop's status is sending, isWorkingOn answers true and takeIncomingLoop holds back
// newer copies, so a send that has ended must not leave that status behind.
void AppModel::resetLoopSending(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::resetLoopSending(l, core().exactNow); });
}

void AppModel::dropLoopHold(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::dropLoopHold(l, core().exactNow); });
}

// A snooze that simply runs out needs no call: the lists compare snoozedUntil with exactNow, and
// advanceClock moves the shown time once it has passed.
void AppModel::unsnoozeLoop(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::unsnoozeLoop(l, core().exactNow); });
}

void AppModel::startSendCountdown(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::startSendCountdown(l, core().exactNow); });
}

// A missing gist or stance goes on as nullopt, which keeps "none given" apart from an empty text.
// putOpenTimesDraft takes the same arguments but applies its own function, so the two are not
// interchangeable.
void AppModel::putModelDraft(const QString& id, const QString& draft, const std::optional<QString>& gist,
                             const std::optional<Stance>& stance,
                             const std::vector<DateInterval>& offeredSlots) {
    changeLoop(id, [&](Loop& l) {
        LoopChanges::putModelDraft(l, core().exactNow, draft, gist, stance, offeredSlots);
    });
}

// The send starts by the system clock, not the model clock.
void AppModel::markSendStarted(const QString& id) {
    // exactNow is a stored value that advanceClock sets, so it can lag behind the real time; this
    // is the one change here that does not take its time from it.
    changeLoop(id, [&](Loop& l) { LoopChanges::markSendStarted(l, Timestamp::now()); });
}

void AppModel::markAnsweredInPart(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markAnsweredInPart(l, core().exactNow); });
}

// The index and the choice are passed on as given, so they must fit the loop as it stands when
// this is called, not as it stood when a view was last drawn.
void AppModel::chooseDraftRecipient(const QString& id, qint64 index, bool useKnown,
                                    const KnownAddressChoice& choice) {
    changeLoop(
        id, [&](Loop& l) { LoopChanges::chooseDraftRecipient(l, core().exactNow, index, useKnown, choice); });
}

void AppModel::keepWaitingAnyway(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::keepWaitingAnyway(l, core().exactNow); });
}

// isWorkingOn looks at draftEditedAt, so whether a draft function sets that field decides if later
// incoming copies are held back or replace the loop. Keep this in mind when choosing between this
// method, putDraft and editDraftWithStance.
void AppModel::editDraftByHand(const QString& id, const QString& text) {
    changeLoop(id, [&](Loop& l) { LoopChanges::editDraftByHand(l, core().exactNow, text); });
}

void AppModel::markTodo(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markTodo(l, core().exactNow); });
}

// Both the status and sendInterrupted count in isWorkingOn: a loop that is no longer sending still
// keeps incoming copies waiting while sendInterrupted is true and it is not done.
void AppModel::markSendFailed(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markSendFailed(l, core().exactNow); });
}

void AppModel::markWritingStarted(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markWritingStarted(l, core().exactNow); });
}

void AppModel::clearWritingStarted(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::clearWritingStarted(l, core().exactNow); });
}

void AppModel::setConnectorCompleted(const QString& id, bool completed) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setConnectorCompleted(l, core().exactNow, completed); });
}

// The address names the recipient and keep gives the state wanted, so the caller states the
// outcome and does not need to read the loop first.
void AppModel::toggleDroppedRecipient(const QString& id, const QString& address, bool keep) {
    changeLoop(id, [&](Loop& l) { LoopChanges::toggleDroppedRecipient(l, core().exactNow, address, keep); });
}

void AppModel::setSlackBroadcast(const QString& id, bool broadcast) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setSlackBroadcast(l, core().exactNow, broadcast); });
}

void AppModel::setSlackMembers(const QString& id, qint64 members) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setSlackMembers(l, core().exactNow, members); });
}

// The new text, the preview it follows and the choice about the draft travel in one change, so no
// reader sees the new text beside a draft that was meant to go with the old one.
void AppModel::refreshSlackLoopText(const QString& id, const QString& text, const QString& previousPreview,
                                    bool dropDraft) {
    changeLoop(id, [&](Loop& l) {
        LoopChanges::refreshSlackLoopText(l, core().exactNow, text, previousPreview, dropDraft);
    });
}

void AppModel::markBounced(const QString& id, const QString& address) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markBounced(l, core().exactNow, address); });
}

void AppModel::markAskedStillWaiting(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markAskedStillWaiting(l, core().exactNow); });
}

// Draft edits on a done loop are ignored by isWorkingOn. Once the status is no longer done, edits
// still recorded on it count again and newer copies are held.
void AppModel::reopenLoop(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::reopenLoop(l, core().exactNow); });
}

void AppModel::startRSVPCountdown(const QString& id, RSVP answer) {
    changeLoop(id, [&](Loop& l) { LoopChanges::startRSVPCountdown(l, core().exactNow, answer); });
}

void AppModel::setBccSender(const QString& id, bool bcc) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setBccSender(l, core().exactNow, bcc); });
}

void AppModel::putDraft(const QString& id, const QString& draft) {
    changeLoop(id, [&](Loop& l) { LoopChanges::putDraft(l, core().exactNow, draft); });
}

void AppModel::bringBackWhenTheyWrote(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::bringBackWhenTheyWrote(l, core().exactNow); });
}

// Of a loop whose status is open, takeIncomingLoop hands the set-aside state to a newer copy
// through Loop::carrySetAside; of a loop in another status it does not.
void AppModel::markSetAsideForThem(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markSetAsideForThem(l, core().exactNow); });
}

void AppModel::markPaidChecked(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markPaidChecked(l, core().exactNow); });
}

void AppModel::putPromisePlan(const QString& id, const QString& steps) {
    changeLoop(id, [&](Loop& l) { LoopChanges::putPromisePlan(l, core().exactNow, steps); });
}

// One call covers the proposal and the draft, so the loop is changed and watched once, not left
// for a moment with one of the two.
void AppModel::dropProposalAndDraft(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::dropProposalAndDraft(l, core().exactNow); });
}

void AppModel::answerTimeProposal(const QString& id, RSVP answer) {
    changeLoop(id, [&](Loop& l) { LoopChanges::answerTimeProposal(l, core().exactNow, answer); });
}

void AppModel::setReporterLeftOut(const QString& id, const QString& key, bool leaveOut) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setReporterLeftOut(l, core().exactNow, key, leaveOut); });
}

void AppModel::reopenToWaitAnyway(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::reopenToWaitAnyway(l, core().exactNow); });
}

// Times offered here can outlive this version of the loop: when a newer copy replaces it,
// takeIncomingLoop asks for the stored loop's timesStillOffered and puts them in the copy's
// offeredEarlier, if the copy has none of its own.
void AppModel::putTimeProposal(const QString& id, const std::vector<DateInterval>& times,
                               const QString& draft) {
    changeLoop(id, [&](Loop& l) { LoopChanges::putTimeProposal(l, core().exactNow, times, draft); });
}

void AppModel::editDraftToHold(const QString& id, const QString& draft, const QString& timeWords) {
    changeLoop(id, [&](Loop& l) { LoopChanges::editDraftToHold(l, core().exactNow, draft, timeWords); });
}

void AppModel::editDraftWithStance(const QString& id, const QString& draft) {
    changeLoop(id, [&](Loop& l) { LoopChanges::editDraftWithStance(l, core().exactNow, draft); });
}

void AppModel::putOpenTimesDraft(const QString& id, const QString& draft, const std::optional<QString>& gist,
                                 const std::optional<Stance>& stance,
                                 const std::vector<DateInterval>& offeredSlots) {
    changeLoop(id, [&](Loop& l) {
        LoopChanges::putOpenTimesDraft(l, core().exactNow, draft, gist, stance, offeredSlots);
    });
}

void AppModel::setRecapPostText(const QString& id, const QString& text) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setRecapPostText(l, core().exactNow, text); });
}

void AppModel::setRecapPostPlace(const QString& id, const QString& channel, const QString& place) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setRecapPostPlace(l, core().exactNow, channel, place); });
}

void AppModel::dropRecapPost(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::dropRecapPost(l, core().exactNow); });
}

// The index is a position in the steps of the loop as stored now. A newer copy that brings its own
// steps replaces the list, so a position kept from before may mean another step.
void AppModel::stampHandoffStep(const QString& id, qint64 index, bool done) {
    changeLoop(id, [&](Loop& l) { LoopChanges::stampHandoffStep(l, core().exactNow, index, done); });
}

void AppModel::finishHandoffSteps(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::finishHandoffSteps(l, core().exactNow); });
}

void AppModel::markAddedBy(const QString& id, LoopSource source) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markAddedBy(l, core().exactNow, source); });
}

// isWorkingOn counts agentDraft->editedAt as well as the loop's own draftEditedAt, so an edited
// agent draft is enough to hold back incoming copies.
void AppModel::editAgentDraftText(const QString& id, const QString& text) {
    changeLoop(id, [&](Loop& l) { LoopChanges::editAgentDraftText(l, core().exactNow, text); });
}

// An editedAt goes away together with the agent draft that holds it; edits to the loop's own draft
// still count as work.
void AppModel::discardAgentDraft(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::discardAgentDraft(l, core().exactNow); });
}

void AppModel::putPlanAway(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::putPlanAway(l, core().exactNow); });
}

void AppModel::clearSentAgentDraft(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::clearSentAgentDraft(l, core().exactNow); });
}

// Both drafts are dealt with in a single change. Calling clearSentAgentDraft and then dropDraft
// would go through mutateLoops twice and show the state in between.
void AppModel::clearSentAgentDraftAndDraft(const QString& id, bool dropOwnDraft) {
    changeLoop(id,
               [&](Loop& l) { LoopChanges::clearSentAgentDraftAndDraft(l, core().exactNow, dropOwnDraft); });
}

void AppModel::renewReviewRequest(const QString& id, const QString& title,
                                  const std::optional<QString>& detail, const AgentQuestion& question) {
    changeLoop(
        id, [&](Loop& l) { LoopChanges::renewReviewRequest(l, core().exactNow, title, detail, question); });
}

void AppModel::startAgentDraftCountdown(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::startAgentDraftCountdown(l, core().exactNow); });
}

// takeIncomingLoop carries a stored agentRun over to a newer copy that has none, unless the stored
// loop is done, so a run recorded here is not lost when a new message arrives. markWorkStarted
// takes the same arguments but applies a different function.
void AppModel::recordAgentRun(const QString& id, LoopSource agent, const QString& sessionId,
                              const QString& cwd) {
    changeLoop(id, [&](Loop& l) { LoopChanges::recordAgentRun(l, core().exactNow, agent, sessionId, cwd); });
}

void AppModel::markWorkStarted(const QString& id, LoopSource agent, const QString& sessionId,
                               const QString& cwd) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markWorkStarted(l, core().exactNow, agent, sessionId, cwd); });
}

void AppModel::dropPullRequest(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::dropPullRequest(l, core().exactNow); });
}

void AppModel::markRunUnopened(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markRunUnopened(l, core().exactNow); });
}

void AppModel::reopenFromLinear(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::reopenFromLinear(l, core().exactNow); });
}

void AppModel::clearFilingSince(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::clearFilingSince(l, core().exactNow); });
}

void AppModel::bringFixBack(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::bringFixBack(l, core().exactNow); });
}

// Whatever this tests is tested on the stored loop inside the change, so a caller has no need to
// look with findLoop first and act on what it saw.
void AppModel::putDraftIfNone(const QString& id, const QString& draft) {
    changeLoop(id, [&](Loop& l) { LoopChanges::putDraftIfNone(l, core().exactNow, draft); });
}

void AppModel::dropDraft(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::dropDraft(l, core().exactNow); });
}

void AppModel::setReporterNote(const QString& id, const QString& key, const QString& note) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setReporterNote(l, core().exactNow, key, note); });
}

void AppModel::setCloudRunProblem(const QString& id, const QString& problem) {
    changeLoop(id, [&](Loop& l) { LoopChanges::setCloudRunProblem(l, core().exactNow, problem); });
}

// Has the same arguments as stopCloudRun and a function of its own in LoopChanges; a change to how
// runs stop has to be considered for both.
void AppModel::stopCloudRunQuietly(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::stopCloudRunQuietly(l, core().exactNow); });
}

void AppModel::stopCloudRun(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::stopCloudRun(l, core().exactNow); });
}

void AppModel::markConnectorKeptBySend(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markConnectorKeptBySend(l, core().exactNow); });
}

void AppModel::reopenConnectorItem(const QString& id) {
    changeLoop(id, [&](Loop& l) { LoopChanges::reopenConnectorItem(l, core().exactNow); });
}

// Goes by two keys: id finds the loop in the list, and ts is passed on for use within that loop.
void AppModel::refreshSlackCardText(const QString& id, const QString& ts, const QString& text) {
    changeLoop(id, [&](Loop& l) { LoopChanges::refreshSlackCardText(l, core().exactNow, ts, text); });
}

void AppModel::nameSlackCardPlace(const QString& id, const SlackRef& slack) {
    changeLoop(id, [&](Loop& l) { LoopChanges::nameSlackCardPlace(l, core().exactNow, slack); });
}

void AppModel::markReminderCame(const QString& id, const QString& via) {
    changeLoop(id, [&](Loop& l) { LoopChanges::markReminderCame(l, core().exactNow, via); });
}

} // namespace brx
