/*
 * Applies named edits to the cards in the app model's list. A single-card edit goes through
 * changeLoop, which finds the loop by id and hands it to a lambda; the lambda calls the
 * LoopChanges function of the same name with a time and the caller's arguments. The field changes
 * are decided there, while the loop and the clock are chosen here. The time is the model's
 * exactNow, except in markSendStarted. The lambdas capture by reference, so changeLoop has to run
 * them before it returns. removeCardsOfSource works on the whole list instead, through
 * mutateLoops.
 */
#include "model/ModelLoopChanges.h"

#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Stance.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

void list::stampLoopClosed(AppModel& model, const QString& id, const QString& text, bool byJudgment) {
    changeLoop(model, id, [&](Loop& l) {
        // exactNow is read inside the lambda, so the stamp is the model's time when the change
        // runs. If exactNow holds 10:00 while the system clock shows 10:01, the loop is closed at
        // 10:00.
        LoopChanges::stampLoopClosed(l, coreState(model).exactNow, text, byJudgment);
    });
}

void list::resetLoopSending(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::resetLoopSending(l, coreState(model).exactNow); });
}

void list::dropLoopHold(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::dropLoopHold(l, coreState(model).exactNow); });
}

void list::unsnoozeLoop(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::unsnoozeLoop(l, coreState(model).exactNow); });
}

// Takes the model's time as the start of the countdown, whereas markSendStarted, which follows
// when it runs out, takes the system's. The two stamps come from different clocks, so their
// difference is not an exact measure of the wait.
void list::startSendCountdown(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::startSendCountdown(l, coreState(model).exactNow); });
}

// The draft and what belongs to it go in as one change, so the loop does not keep the gist or
// times of an earlier draft between two calls. An absent gist or stance is passed on as absent,
// not as empty text. For a bare text use putDraft.
void list::putModelDraft(AppModel& model, const QString& id, const QString& draft,
                         const std::optional<QString>& gist, const std::optional<Stance>& stance,
                         const std::vector<DateInterval>& offeredSlots) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::putModelDraft(l, coreState(model).exactNow, draft, gist, stance, offeredSlots);
    });
}

// The send starts by the system clock, not the model clock.
void list::markSendStarted(AppModel& model, const QString& id) {
    // With exactNow at 10:00 and the system clock at 10:01, the send is stamped 10:01. Using
    // exactNow here, as the other methods do, would date the send by a model clock that may lag
    // behind.
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markSendStarted(l, Timestamp::now()); });
}

void list::markAnsweredInPart(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markAnsweredInPart(l, coreState(model).exactNow); });
}

// The index is passed on as given, with no range check at this level. It refers to the agent
// draft's recipients as they stand when the change runs, so a caller should not hold an index
// across a change of that draft.
void list::chooseDraftRecipient(AppModel& model, const QString& id, qint64 index, bool useKnown,
                                const KnownAddressChoice& choice) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::chooseDraftRecipient(l, coreState(model).exactNow, index, useKnown, choice);
    });
}

void list::keepWaitingAnyway(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::keepWaitingAnyway(l, coreState(model).exactNow); });
}

// Blank text is a valid argument here and counts as removing the draft, so a caller need not turn
// an emptied edit field into a dropDraft call.
void list::editDraftByHand(AppModel& model, const QString& id, const QString& text) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::editDraftByHand(l, coreState(model).exactNow, text); });
}

void list::markTodo(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markTodo(l, coreState(model).exactNow); });
}

void list::markSendFailed(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markSendFailed(l, coreState(model).exactNow); });
}

void list::markWritingStarted(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markWritingStarted(l, coreState(model).exactNow); });
}

void list::clearWritingStarted(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::clearWritingStarted(l, coreState(model).exactNow); });
}

// One method serves both directions, so undoing a completion is the same call with false.
void list::setConnectorCompleted(AppModel& model, const QString& id, bool completed) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setConnectorCompleted(l, coreState(model).exactNow, completed); });
}

// Despite the name, `keep` states the wanted result and is not a flip: the caller works out the
// new state and passes it. Its sense is the reverse of `leaveOut` in setReporterLeftOut, where
// true takes the person out.
void list::toggleDroppedRecipient(AppModel& model, const QString& id, const QString& address, bool keep) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::toggleDroppedRecipient(l, coreState(model).exactNow, address, keep);
    });
}

void list::setSlackBroadcast(AppModel& model, const QString& id, bool broadcast) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setSlackBroadcast(l, coreState(model).exactNow, broadcast); });
}

// Separate from setSlackBroadcast, so the count can arrive later than the choice. Setting both
// makes two changes of the loop, each with its own reading of exactNow.
void list::setSlackMembers(AppModel& model, const QString& id, qint64 members) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setSlackMembers(l, coreState(model).exactNow, members); });
}

// The new text and the choice to drop the draft travel in one change, so a draft that answers the
// old wording is not left beside the new one by a second call that never comes.
void list::refreshSlackLoopText(AppModel& model, const QString& id, const QString& text,
                                const QString& previousPreview, bool dropDraft) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::refreshSlackLoopText(l, coreState(model).exactNow, text, previousPreview, dropDraft);
    });
}

void list::markBounced(AppModel& model, const QString& id, const QString& address) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markBounced(l, coreState(model).exactNow, address); });
}

void list::markAskedStillWaiting(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markAskedStillWaiting(l, coreState(model).exactNow); });
}

void list::reopenLoop(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::reopenLoop(l, coreState(model).exactNow); });
}

// Takes the same answer type as answerTimeProposal but for another purpose: this one starts a send
// countdown for an invitation, the other records a reply to proposed times.
void list::startRSVPCountdown(AppModel& model, const QString& id, RSVP answer) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::startRSVPCountdown(l, coreState(model).exactNow, answer); });
}

void list::setBccSender(AppModel& model, const QString& id, bool bcc) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::setBccSender(l, coreState(model).exactNow, bcc); });
}

// Carries just the text. A draft that comes with a gist, a stance or offered times needs
// putModelDraft or putOpenTimesDraft, or those values are lost to the loop.
void list::putDraft(AppModel& model, const QString& id, const QString& draft) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::putDraft(l, coreState(model).exactNow, draft); });
}

void list::bringBackWhenTheyWrote(AppModel& model, const QString& id) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::bringBackWhenTheyWrote(l, coreState(model).exactNow); });
}

void list::markSetAsideForThem(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markSetAsideForThem(l, coreState(model).exactNow); });
}

void list::markPaidChecked(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markPaidChecked(l, coreState(model).exactNow); });
}

// The steps come as one text, not as a list, and are passed on unsplit.
void list::putPromisePlan(AppModel& model, const QString& id, const QString& steps) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::putPromisePlan(l, coreState(model).exactNow, steps); });
}

void list::dropProposalAndDraft(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::dropProposalAndDraft(l, coreState(model).exactNow); });
}

void list::answerTimeProposal(AppModel& model, const QString& id, RSVP answer) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::answerTimeProposal(l, coreState(model).exactNow, answer); });
}

// The reporter is picked by key, not by position, so the call still means the same person if the
// order of reporters changes.
void list::setReporterLeftOut(AppModel& model, const QString& id, const QString& key, bool leaveOut) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::setReporterLeftOut(l, coreState(model).exactNow, key, leaveOut);
    });
}

void list::reopenToWaitAnyway(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::reopenToWaitAnyway(l, coreState(model).exactNow); });
}

// Times and draft are set in one change because the draft's words name those times;
// dropProposalAndDraft likewise takes both away together.
void list::putTimeProposal(AppModel& model, const QString& id, const std::vector<DateInterval>& times,
                           const QString& draft) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::putTimeProposal(l, coreState(model).exactNow, times, draft); });
}

// `draft` and `timeWords` are both QString, so swapping them compiles without complaint. Keep the
// order the same here, in the header and in the LoopChanges call.
void list::editDraftToHold(AppModel& model, const QString& id, const QString& draft,
                           const QString& timeWords) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::editDraftToHold(l, coreState(model).exactNow, draft, timeWords);
    });
}

void list::editDraftWithStance(AppModel& model, const QString& id, const QString& draft) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::editDraftWithStance(l, coreState(model).exactNow, draft); });
}

// Has the same parameters as putModelDraft, but it also clears the edit fields, so the two are not
// interchangeable.
void list::putOpenTimesDraft(AppModel& model, const QString& id, const QString& draft,
                             const std::optional<QString>& gist, const std::optional<Stance>& stance,
                             const std::vector<DateInterval>& offeredSlots) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::putOpenTimesDraft(l, coreState(model).exactNow, draft, gist, stance, offeredSlots);
    });
}

void list::setRecapPostText(AppModel& model, const QString& id, const QString& text) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setRecapPostText(l, coreState(model).exactNow, text); });
}

// Channel and place are set together, since a new channel with the old place would describe a
// destination that does not exist. The text is left to setRecapPostText.
void list::setRecapPostPlace(AppModel& model, const QString& id, const QString& channel,
                             const QString& place) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::setRecapPostPlace(l, coreState(model).exactNow, channel, place);
    });
}

void list::dropRecapPost(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::dropRecapPost(l, coreState(model).exactNow); });
}

// `done` false takes a tick back. To complete the whole list use finishHandoffSteps, which makes
// one change where a loop over the indexes would make one for each step.
void list::stampHandoffStep(AppModel& model, const QString& id, qint64 index, bool done) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::stampHandoffStep(l, coreState(model).exactNow, index, done); });
}

void list::finishHandoffSteps(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::finishHandoffSteps(l, coreState(model).exactNow); });
}

void list::markAddedBy(AppModel& model, const QString& id, LoopSource source) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markAddedBy(l, coreState(model).exactNow, source); });
}

void list::editAgentDraftText(AppModel& model, const QString& id, const QString& text) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::editAgentDraftText(l, coreState(model).exactNow, text); });
}

void list::discardAgentDraft(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::discardAgentDraft(l, coreState(model).exactNow); });
}

void list::putPlanAway(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::putPlanAway(l, coreState(model).exactNow); });
}

void list::clearSentAgentDraft(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::clearSentAgentDraft(l, coreState(model).exactNow); });
}

// The flag is passed on rather than tested here. With false the card's own draft stays, as after
// clearSentAgentDraft.
void list::clearSentAgentDraftAndDraft(AppModel& model, const QString& id, bool dropOwnDraft) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::clearSentAgentDraftAndDraft(l, coreState(model).exactNow, dropOwnDraft);
    });
}

// The title, detail and question are replaced in one change, so the card does not show an old
// title over a new question. An absent detail is passed on as absent.
void list::renewReviewRequest(AppModel& model, const QString& id, const QString& title,
                              const std::optional<QString>& detail, const AgentQuestion& question) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::renewReviewRequest(l, coreState(model).exactNow, title, detail, question);
    });
}

void list::startAgentDraftCountdown(AppModel& model, const QString& id) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::startAgentDraftCountdown(l, coreState(model).exactNow); });
}

// Shares its parameter list with markWorkStarted, yet the two call different changes. `sessionId`
// and `cwd` are both QString, so only their order tells them apart.
void list::recordAgentRun(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                          const QString& cwd) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::recordAgentRun(l, coreState(model).exactNow, agent, sessionId, cwd);
    });
}

void list::markWorkStarted(AppModel& model, const QString& id, LoopSource agent, const QString& sessionId,
                           const QString& cwd) {
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::markWorkStarted(l, coreState(model).exactNow, agent, sessionId, cwd);
    });
}

void list::dropPullRequest(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::dropPullRequest(l, coreState(model).exactNow); });
}

void list::markRunUnopened(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markRunUnopened(l, coreState(model).exactNow); });
}

void list::reopenFromLinear(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::reopenFromLinear(l, coreState(model).exactNow); });
}

void list::clearFilingSince(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::clearFilingSince(l, coreState(model).exactNow); });
}

void list::bringFixBack(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::bringFixBack(l, coreState(model).exactNow); });
}

// The test for an existing draft is made inside the change, on the loop as it is then. A caller
// that checked first and then called putDraft could overwrite a draft written in between.
void list::putDraftIfNone(AppModel& model, const QString& id, const QString& draft) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::putDraftIfNone(l, coreState(model).exactNow, draft); });
}

void list::dropDraft(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::dropDraft(l, coreState(model).exactNow); });
}

// A blank note has the same effect as leaving the reporter out, so a caller that clears the note
// also changes who is told.
void list::setReporterNote(AppModel& model, const QString& id, const QString& key, const QString& note) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setReporterNote(l, coreState(model).exactNow, key, note); });
}

void list::setCloudRunProblem(AppModel& model, const QString& id, const QString& problem) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::setCloudRunProblem(l, coreState(model).exactNow, problem); });
}

void list::stopCloudRunQuietly(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::stopCloudRunQuietly(l, coreState(model).exactNow); });
}

void list::stopCloudRun(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::stopCloudRun(l, coreState(model).exactNow); });
}

void list::markConnectorKeptBySend(AppModel& model, const QString& id) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::markConnectorKeptBySend(l, coreState(model).exactNow); });
}

void list::reopenConnectorItem(AppModel& model, const QString& id) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::reopenConnectorItem(l, coreState(model).exactNow); });
}

// `ts` says which Slack message the text was read from, so it goes along with the text. When the
// text could not be read, nameSlackCardPlace takes this method's place.
void list::refreshSlackCardText(AppModel& model, const QString& id, const QString& ts, const QString& text) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::refreshSlackCardText(l, coreState(model).exactNow, ts, text); });
}

void list::nameSlackCardPlace(AppModel& model, const QString& id, const SlackRef& slack) {
    changeLoop(model, id,
               [&](Loop& l) { LoopChanges::nameSlackCardPlace(l, coreState(model).exactNow, slack); });
}

void list::markReminderCame(AppModel& model, const QString& id, const QString& via) {
    changeLoop(model, id, [&](Loop& l) { LoopChanges::markReminderCame(l, coreState(model).exactNow, via); });
}

// Needs no id and no time, since cards are erased rather than edited. With three cards, two of
// them from `source` and one of those a sample, one card goes, two stay and the result is true.
bool list::removeCardsOfSource(AppModel& model, Loop::Source source) {
    // Sample cards are spared even when their source matches. The same test serves the check and
    // the erase, so the two cannot disagree about which cards go.
    const auto goes = [source](const Loop& l) { return l.source == source && !l.isDemo; };
    // With no match, including an empty list or one where just samples match, the list is not
    // touched and no save is scheduled.
    if (std::ranges::none_of(coreState(model).loops(), goes)) return false;
    // One change of the list; the pill and the widget follow it.
    coreState(model).mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, goes); });
    // Comes after the erase, so the list to be saved is already without the removed cards.
    scheduleSave(model);
    return true;
}

} // namespace brx
