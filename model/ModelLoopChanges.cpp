#include "model/ModelLoopChanges.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/LoopChanges.h"
#include "model/records/KnownAddressChoice.h"

#include <algorithm>

namespace brx {

void list::stampLoopClosed(AppModel& model, const QString& id, const QString& text, bool byJudgment) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::stampLoopClosed(l, model.core().exactNow, text, byJudgment); });
}

void list::resetLoopSending(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::resetLoopSending(l, model.core().exactNow); });
}

void list::dropLoopHold(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::dropLoopHold(l, model.core().exactNow); });
}

void list::unsnoozeLoop(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::unsnoozeLoop(l, model.core().exactNow); });
}

void list::startSendCountdown(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::startSendCountdown(l, model.core().exactNow); });
}

void list::putModelDraft(AppModel& model, const QString& id, const QString& draft,
                         const std::optional<QString>& gist, const std::optional<Stance>& stance,
                         const std::vector<DateInterval>& offeredSlots) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::putModelDraft(l, model.core().exactNow, draft, gist, stance, offeredSlots);
    });
}

// The send starts by the system clock, not the model clock.
void list::markSendStarted(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markSendStarted(l, Timestamp::now()); });
}

void list::markAnsweredInPart(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markAnsweredInPart(l, model.core().exactNow); });
}

void list::chooseDraftRecipient(AppModel& model, const QString& id, qint64 index, bool useKnown,
                                const KnownAddressChoice& choice) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::chooseDraftRecipient(l, model.core().exactNow, index, useKnown, choice);
    });
}

void list::keepWaitingAnyway(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::keepWaitingAnyway(l, model.core().exactNow); });
}

void list::editDraftByHand(AppModel& model, const QString& id, const QString& text) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::editDraftByHand(l, model.core().exactNow, text); });
}

void list::markTodo(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markTodo(l, model.core().exactNow); });
}

void list::markSendFailed(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markSendFailed(l, model.core().exactNow); });
}

void list::markWritingStarted(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markWritingStarted(l, model.core().exactNow); });
}

void list::clearWritingStarted(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::clearWritingStarted(l, model.core().exactNow); });
}

void list::setConnectorCompleted(AppModel& model, const QString& id, bool completed) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::setConnectorCompleted(l, model.core().exactNow, completed); });
}

void list::toggleDroppedRecipient(AppModel& model, const QString& id, const QString& address, bool keep) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::toggleDroppedRecipient(l, model.core().exactNow, address, keep); });
}

void list::setSlackBroadcast(AppModel& model, const QString& id, bool broadcast) {
    model.changeLoop(id,
                     [&](Loop& l) { LoopChanges::setSlackBroadcast(l, model.core().exactNow, broadcast); });
}

void list::setSlackMembers(AppModel& model, const QString& id, qint64 members) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::setSlackMembers(l, model.core().exactNow, members); });
}

void list::refreshSlackLoopText(AppModel& model, const QString& id, const QString& text,
                                const QString& previousPreview, bool dropDraft) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::refreshSlackLoopText(l, model.core().exactNow, text, previousPreview, dropDraft);
    });
}

void list::markBounced(AppModel& model, const QString& id, const QString& address) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markBounced(l, model.core().exactNow, address); });
}

void list::markAskedStillWaiting(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markAskedStillWaiting(l, model.core().exactNow); });
}

void list::reopenLoop(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::reopenLoop(l, model.core().exactNow); });
}

void list::startRSVPCountdown(AppModel& model, const QString& id, RSVP answer) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::startRSVPCountdown(l, model.core().exactNow, answer); });
}

void list::setBccSender(AppModel& model, const QString& id, bool bcc) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::setBccSender(l, model.core().exactNow, bcc); });
}

void list::putDraft(AppModel& model, const QString& id, const QString& draft) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::putDraft(l, model.core().exactNow, draft); });
}

void list::bringBackWhenTheyWrote(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::bringBackWhenTheyWrote(l, model.core().exactNow); });
}

void list::markSetAsideForThem(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markSetAsideForThem(l, model.core().exactNow); });
}

void list::markPaidChecked(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markPaidChecked(l, model.core().exactNow); });
}

void list::putPromisePlan(AppModel& model, const QString& id, const QString& steps) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::putPromisePlan(l, model.core().exactNow, steps); });
}

void list::dropProposalAndDraft(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::dropProposalAndDraft(l, model.core().exactNow); });
}

void list::answerTimeProposal(AppModel& model, const QString& id, RSVP answer) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::answerTimeProposal(l, model.core().exactNow, answer); });
}

void list::setReporterLeftOut(AppModel& model, const QString& id, const QString& key, bool leaveOut) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::setReporterLeftOut(l, model.core().exactNow, key, leaveOut); });
}

void list::reopenToWaitAnyway(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::reopenToWaitAnyway(l, model.core().exactNow); });
}

void list::putTimeProposal(AppModel& model, const QString& id, const std::vector<DateInterval>& times,
                           const QString& draft) {
    model.changeLoop(id,
                     [&](Loop& l) { LoopChanges::putTimeProposal(l, model.core().exactNow, times, draft); });
}

void list::editDraftToHold(AppModel& model, const QString& id, const QString& draft,
                           const QString& timeWords) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::editDraftToHold(l, model.core().exactNow, draft, timeWords); });
}

void list::editDraftWithStance(AppModel& model, const QString& id, const QString& draft) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::editDraftWithStance(l, model.core().exactNow, draft); });
}

void list::putOpenTimesDraft(AppModel& model, const QString& id, const QString& draft,
                             const std::optional<QString>& gist, const std::optional<Stance>& stance,
                             const std::vector<DateInterval>& offeredSlots) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::putOpenTimesDraft(l, model.core().exactNow, draft, gist, stance, offeredSlots);
    });
}

void list::setRecapPostText(AppModel& model, const QString& id, const QString& text) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::setRecapPostText(l, model.core().exactNow, text); });
}

void list::setRecapPostPlace(AppModel& model, const QString& id, const QString& channel,
                             const QString& place) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::setRecapPostPlace(l, model.core().exactNow, channel, place); });
}

void list::dropRecapPost(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::dropRecapPost(l, model.core().exactNow); });
}

void list::stampHandoffStep(AppModel& model, const QString& id, qint64 index, bool done) {
    model.changeLoop(id,
                     [&](Loop& l) { LoopChanges::stampHandoffStep(l, model.core().exactNow, index, done); });
}

void list::finishHandoffSteps(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::finishHandoffSteps(l, model.core().exactNow); });
}

void list::markAddedBy(AppModel& model, const QString& id, LoopSource source) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markAddedBy(l, model.core().exactNow, source); });
}

void list::editAgentDraftText(AppModel& model, const QString& id, const QString& text) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::editAgentDraftText(l, model.core().exactNow, text); });
}

void list::discardAgentDraft(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::discardAgentDraft(l, model.core().exactNow); });
}

void list::putPlanAway(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::putPlanAway(l, model.core().exactNow); });
}

void list::clearSentAgentDraft(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::clearSentAgentDraft(l, model.core().exactNow); });
}

void list::clearSentAgentDraftAndDraft(AppModel& model, const QString& id, bool dropOwnDraft) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::clearSentAgentDraftAndDraft(l, model.core().exactNow, dropOwnDraft);
    });
}

void list::renewReviewRequest(AppModel& model, const QString& id, const QString& title,
                              const std::optional<QString>& detail, const AgentQuestion& question) {
    model.changeLoop(id, [&](Loop& l) {
        LoopChanges::renewReviewRequest(l, model.core().exactNow, title, detail, question);
    });
}

void list::startAgentDraftCountdown(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::startAgentDraftCountdown(l, model.core().exactNow); });
}

void list::recordAgentRun(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                          const QString& cwd) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::recordAgentRun(l, model.core().exactNow, agent, sessionId, cwd); });
}

void list::markWorkStarted(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                           const QString& cwd) {
    model.changeLoop(
        id, [&](Loop& l) { LoopChanges::markWorkStarted(l, model.core().exactNow, agent, sessionId, cwd); });
}

void list::dropPullRequest(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::dropPullRequest(l, model.core().exactNow); });
}

void list::markRunUnopened(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markRunUnopened(l, model.core().exactNow); });
}

void list::reopenFromLinear(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::reopenFromLinear(l, model.core().exactNow); });
}

void list::clearFilingSince(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::clearFilingSince(l, model.core().exactNow); });
}

void list::bringFixBack(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::bringFixBack(l, model.core().exactNow); });
}

void list::putDraftIfNone(AppModel& model, const QString& id, const QString& draft) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::putDraftIfNone(l, model.core().exactNow, draft); });
}

void list::dropDraft(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::dropDraft(l, model.core().exactNow); });
}

void list::setReporterNote(AppModel& model, const QString& id, const QString& key, const QString& note) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::setReporterNote(l, model.core().exactNow, key, note); });
}

void list::setCloudRunProblem(AppModel& model, const QString& id, const QString& problem) {
    model.changeLoop(id,
                     [&](Loop& l) { LoopChanges::setCloudRunProblem(l, model.core().exactNow, problem); });
}

void list::stopCloudRunQuietly(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::stopCloudRunQuietly(l, model.core().exactNow); });
}

void list::stopCloudRun(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::stopCloudRun(l, model.core().exactNow); });
}

void list::markConnectorKeptBySend(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markConnectorKeptBySend(l, model.core().exactNow); });
}

void list::reopenConnectorItem(AppModel& model, const QString& id) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::reopenConnectorItem(l, model.core().exactNow); });
}

void list::refreshSlackCardText(AppModel& model, const QString& id, const QString& ts, const QString& text) {
    model.changeLoop(id,
                     [&](Loop& l) { LoopChanges::refreshSlackCardText(l, model.core().exactNow, ts, text); });
}

void list::nameSlackCardPlace(AppModel& model, const QString& id, const SlackRef& slack) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::nameSlackCardPlace(l, model.core().exactNow, slack); });
}

void list::markReminderCame(AppModel& model, const QString& id, const QString& via) {
    model.changeLoop(id, [&](Loop& l) { LoopChanges::markReminderCame(l, model.core().exactNow, via); });
}

bool list::removeCardsOfSource(AppModel& model, Loop::Source source) {
    const auto goes = [source](const Loop& l) { return l.source == source && !l.isDemo; };
    if (std::ranges::none_of(model.core().loops(), goes))
        return false;
    // One change of the list; the pill and the widget follow it.
    model.core().mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, goes); });
    model.scheduleSave();
    return true;
}

} // namespace brx
