/*
 * Holds the changes that can be made to a Loop, each as a small function that edits the object it
 * is given and neither sends nor stores anything. The time comes in from the caller, and a change
 * aimed at a part the loop lacks leaves that part alone. A send moves through the fields in order:
 * a countdown sets the sending status and sendAt, markSendStarted swaps sendAt for sendStartedAt,
 * and stampLoopClosed or resetLoopSending ends it. Hand edits of a draft depend on editStamp,
 * which must run before the text changes. Checks read through std::as_const, so that a change that
 * does nothing does not trigger a copy of shared data.
 */
#include "model/LoopChanges.h"

#include "model/records/Stance.h"
#include "model/records/DeadlinePhrases.h"
#include "foundation/Enum.h"
#include "foundation/Text.h"
#include "model/LoopProperties.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace brx::LoopChanges {

namespace {

// The index of the first reporter of the loop's promise whose key is `key`,
// or -1. Reads only, so that a change that finds nobody copies nothing.
qsizetype reporterIndex(const Loop& l, const QString& key) {
    if (!l.promise || !l.promise->reporters) return -1;
    const FixReporterList& reporters = *l.promise->reporters;
    for (std::size_t i = 0; i < reporters.size(); ++i)
        if (textEquals(reporterKey(reporters[i]), key)) return qsizetype(i);
    return -1;
}

// The reporter with `key` while they have not been told yet, or none.
FixReporter* untoldReporter(Loop& l, const QString& key) {
    // An unknown key and a reporter already told both give nullptr. Writable access is taken only
    // in the last line, after both checks have passed. The pointer leads into the loop's own list,
    // so use it before the promise or its reporters change.
    const qsizetype i = reporterIndex(l, key);
    if (i < 0 || (*std::as_const(l).promise->reporters)[std::size_t(i)].toldAt) return nullptr;
    return &(*l.promise->reporters)[std::size_t(i)];
}

// Callers check this before they reach through promise and cloudRun, either of which may be
// absent.
bool hasCloudRun(const Loop& l) {
    return l.promise && l.promise->cloudRun;
}

} // namespace

// ---- Shared rules

void sendCountdown(Loop& l, Timestamp now) {
    // Sets the moment the undo time runs out and clears what an earlier attempt left. A failure
    // mark stays; startSendCountdown is the variant that clears it too.
    l.status = LoopStatus::sending;
    l.sendAt = now + kSendUndoSeconds;
    l.sendInterrupted.reset();
    l.sendStartedAt.reset();
}

// Undoes only the closing itself. Callers add what else their case needs, such as reopenedAt or an
// end to the snooze.
void reopen(Loop& l) {
    l.status = LoopStatus::open;
    l.resolution.reset();
    l.closedAt.reset();
}

// These four belong together. If draftEditedAt stayed behind, editStamp would take the next draft
// for one already edited and would not keep its original text.
void dropDraftFields(Loop& l) {
    l.draft.reset();
    l.originalDraft.reset();
    l.modelDraft.reset();
    l.draftEditedAt.reset();
}

// Call this before changing the draft. The first edit saves the current text as the original, and
// later ones only move the time: from "A" to "B" to "C", the original stays "A". Called after the
// change, it would save "B".
void editStamp(Loop& l, Timestamp now) {
    if (!l.draftEditedAt) l.originalDraft = l.draft;
    l.draftEditedAt = now;
}

// timesOffered takes the start of the last slot in the list, not the latest by time, so the order
// given matters. An empty list clears both fields, so that no old offer remains.
void offerSlots(Loop& l, const std::vector<DateInterval>& offered) {
    if (offered.empty()) {
        l.timesOffered.reset();
        l.offeredSlots.reset();
        return;
    }
    l.timesOffered = offered.back().start;
    l.offeredSlots = offered;
}


// Returns in the first pass of the loop, with the first line that is not empty: two line breaks
// and then "Hi there" give "Hi there". Text without such a line falls through to the cut of the
// whole text. A line of blanks counts as a line.
QString titleFromText(QStringView text) {
    for (QStringView line : text.tokenize(u'\n', Qt::SkipEmptyParts))
        return cutText(line, kTitleCharacters);
    return cutText(text, kTitleCharacters);
}

QString previewFromText(QStringView text) {
    return cutText(text, kPreviewCharacters);
}

// Writes a number with the fewest digits that read back to the same value, and always with ".0" or
// an exponent on finite numbers that are whole. reporterKey builds keys from it, so a change of
// format changes those keys.
QString shortestNumberText(double value) {
    // Infinity and not-a-number have no exponent for the steps below to find. Zero is settled here
    // too, with its sign.
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    if (value == 0) return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // The shortest digits that read back exactly, and their decimal exponent.
    char buffer[64];
    // The scientific form gives one digit before the point: 1700000000.5 is written as
    // 1.7000000005e+09, which yields the digits 17000000005 and the exponent 9.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view form(buffer, std::size_t(written.ptr - buffer));
    const std::size_t e = form.find('e');
    const bool negative = form.front() == '-';
    std::string digits;
    for (char c : form.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // std::from_chars does not accept a plus sign, so it is stepped over; a minus sign is read as
    // part of the number.
    std::from_chars(form.data() + e + 1 + (form[e + 1] == '+' ? 1 : 0), form.data() + form.size(), exponent);

    std::string out = negative ? "-" : "";
    // Very small numbers and those beyond 2 to the power of 54 keep an exponent of at least two
    // digits: 0.00001 becomes "1e-05" and 1e17 becomes "1e+17".
    if (exponent < -4 || std::fabs(value) > 0x1p54) {
        out += digits.front();
        if (digits.size() > 1) out += '.' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        // An exponent of -4 puts three zeros behind the point, so 0.0001 comes out as "0.0001".
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        // The number of digits before the point. For 12.5 the digits are 125 and the exponent is
        // 1, so two digits go in front; 1700000000 has only the digits 17 and is filled up with
        // eight zeros and ".0".
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0') + ".0";
        } else {
            out += digits.substr(0, whole) + '.' + digits.substr(whole);
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// The mail thread comes first, then the Slack thread, then the name with the report time. A Slack
// reply uses its thread's mark, so two reports in one thread of a channel share a key, and
// reporterIndex finds the first of them.
QString reporterKey(const FixReporter& reporter) {
    if (reporter.gmail) return QStringLiteral("gmail:") + reporter.gmail->threadId;
    if (reporter.slack)
        return QStringLiteral("slack:") + reporter.slack->channel + u':' +
               reporter.slack->replyThread.value_or(reporter.slack->ts);
    return reporter.name + u':' + shortestNumberText(reporter.reportedAt.unixSeconds());
}

// ---- App model core

void stampLoopClosed(Loop& l, Timestamp now, const QString& resolution, bool byJudgment) {
    // The pending send time is cleared, so a closed loop carries no countdown. closedByJudgment is
    // set to true or left absent, not to false; other yes-or-no marks below follow the same rule.
    l.status = LoopStatus::done;
    l.resolution = resolution;
    l.closedAt = now;
    l.sendAt.reset();
    l.closedByJudgment = byJudgment ? std::optional<bool>(true) : std::nullopt;
}

// Takes a loop out of sending. The calendar answer goes as well, since startRSVPCountdown set it
// for this send. An agent's draft is dropped only when it belongs to a step; any other stays for
// another try.
void resetLoopSending(Loop& l, Timestamp) {
    l.status = LoopStatus::open;
    l.sendAt.reset();
    l.sendStartedAt.reset();
    l.rsvp.reset();
    if (std::as_const(l).agentDraft && std::as_const(l).agentDraft->step) l.agentDraft.reset();
}

void dropLoopHold(Loop& l, Timestamp) {
    l.hold.reset();
}

// A reminder that was still pending counts as having come at this moment.
void unsnoozeLoop(Loop& l, Timestamp now) {
    l.snoozedUntil.reset();
    l.setAsideForThem.reset();
    if (l.reminderPending() && l.reminder) l.reminder->cameAt = now;
}

// ---- Start-up, clock loops and AI requests

void startSendCountdown(Loop& l, Timestamp now) {
    // A fresh attempt, so the mark of an earlier failure goes too.
    l.status = LoopStatus::sending;
    l.sendFailedAt.reset();
    l.sendAt = now + kSendUndoSeconds;
    l.sendInterrupted.reset();
    l.sendStartedAt.reset();
}

// Without a new gist the old one stays, but a missing stance clears the old one, because a stance
// describes one particular draft.
void putModelDraft(Loop& l, Timestamp, const QString& draft, const std::optional<QString>& gist,
                   const std::optional<Stance>& stance, const std::vector<DateInterval>& offeredSlots) {
    l.draft = draft;
    if (gist) l.gist = gist;
    l.stance = stance;
    l.modelDraft.reset();
    offerSlots(l, offeredSlots);
}

// From here the send is under way and no longer waiting, so the two times are not set together.
// The status is left as it is.
void markSendStarted(Loop& l, Timestamp now) {
    l.sendAt.reset();
    l.sendStartedAt = now;
}

// ---- Mail

void markAnsweredInPart(Loop& l, Timestamp) {
    l.why = QStringLiteral("You answered part of this");
}

// Switches one recipient between the known address and the new one. The address not chosen is
// remembered in `instead` only when the known one is used; the other way round, the name is
// emptied and the recipient is marked as new.
void chooseDraftRecipient(Loop& l, Timestamp now, qint64 index, bool useKnown,
                          const KnownAddressChoice& choice) {
    // The range is tested on the signed number, since a negative index turned into std::size_t
    // would become a huge one.
    if (!l.agentDraft || index < 0 || index >= qint64(std::as_const(l).agentDraft->to.size())) return;
    AgentDraft::Recipient& recipient = l.agentDraft->to[std::size_t(index)];
    if (useKnown) {
        recipient.name = choice.name;
        recipient.email = choice.knownAddress;
        recipient.isNew.reset();
        recipient.instead = choice.newAddress;
    } else {
        recipient.name = QString();
        recipient.email = choice.newAddress;
        recipient.isNew = true;
        recipient.instead.reset();
    }
    l.agentDraft->editedAt = now;
}

// ---- List item card and to-do

void keepWaitingAnyway(Loop& l, Timestamp) {
    l.waitAnyway = true;
}

// Blank text removes the draft. Blank text with no draft, or the same text again, returns before
// the stamp, so that no edit is recorded when nothing changed. Other text is stored as typed,
// blanks at its ends included.
void editDraftByHand(Loop& l, Timestamp now, const QString& text) {
    const bool blank = trimmedText(text).isEmpty();
    if (blank && !l.draft) return;
    if (!blank && l.draft && textEquals(*l.draft, text)) return;
    editStamp(l, now);
    if (blank)
        l.draft.reset();
    else
        l.draft = text;
}

void markTodo(Loop& l, Timestamp) {
    l.todo = kTodoMark;
}

// ---- Sending

void markSendFailed(Loop& l, Timestamp now) {
    l.sendFailedAt = now;
}

void markWritingStarted(Loop& l, Timestamp now) {
    if (l.promise) l.promise->writingSince = now;
}

void clearWritingStarted(Loop& l, Timestamp) {
    if (l.promise) l.promise->writingSince.reset();
}

void setConnectorCompleted(Loop& l, Timestamp, bool completed) {
    if (l.connector) l.connector->completed = completed ? std::optional<bool>(true) : std::nullopt;
}

// Old entries for the address are removed first, whatever their case, so dropping it twice leaves
// one entry. With keep set, the address is only taken off the list.
void toggleDroppedRecipient(Loop& l, Timestamp now, const QString& address, bool keep) {
    TextList dropped = l.droppedRecipients.value_or(TextList{});
    std::erase_if(dropped, [&](const QString& entry) { return equalsIgnoringCase(entry, address); });
    if (!keep) dropped.push_back(lowercased(address));
    l.droppedRecipients = std::move(dropped);
    // A change of recipients counts as an edit of the draft, even though its text is the same.
    editStamp(l, now);
}

// ---- Slack

void setSlackBroadcast(Loop& l, Timestamp, bool broadcast) {
    if (l.slack) l.slack->broadcast = broadcast ? std::optional<bool>(true) : std::nullopt;
}

void setSlackMembers(Loop& l, Timestamp, qint64 members) {
    if (l.slack) l.slack->members = members;
}

// Updates the text and the deadline read from it. Deadlines are worked out from receivedAt, so
// "tomorrow" means the day after the message came, not the day after this call.
void refreshSlackLoopText(Loop& l, Timestamp, const QString& text, const QString& previousPreview,
                          bool dropDraft) {
    l.title = titleFromText(text);
    l.preview = previewFromText(text);
    const Calendar calendar = Calendar::current();
    if (const auto deadline = deadlineDate(text, l.receivedAt, calendar)) {
        l.askedByWords = deadline->words;
        l.askedBy = deadline->due;
    } else if (deadlineDate(previousPreview, l.receivedAt, calendar)) {
        l.askedByWords.reset();
        l.askedBy.reset();
    }
    if (dropDraft) {
        // The offered times were written into this draft, so they go with it.
        l.draft.reset();
        l.timesOffered.reset();
        l.offeredSlots.reset();
    }
}

// ---- Loop closers, finders, waits

void markBounced(Loop& l, Timestamp, const QString& address) {
    l.bouncedFrom = address;
    l.draft.reset();
}

void markAskedStillWaiting(Loop& l, Timestamp now) {
    l.askedStillWaitingAt = now;
}

void reopenLoop(Loop& l, Timestamp) {
    reopen(l);
}

// resetLoopSending takes the answer back together with the countdown.
void startRSVPCountdown(Loop& l, Timestamp now, RSVP answer) {
    l.rsvp = answer;
    sendCountdown(l, now);
}

// Stamped as an edit of the draft, so the present text is kept as the original if this is the
// first edit.
void setBccSender(Loop& l, Timestamp now, bool bcc) {
    l.bccSender = bcc;
    editStamp(l, now);
}

// Replaces the text without a stamp, so this does not count as an edit by hand.
void putDraft(Loop& l, Timestamp, const QString& draft) {
    l.draft = draft;
}

// Ends the snooze as unsnoozeLoop does, but leaves a pending reminder alone.
void bringBackWhenTheyWrote(Loop& l, Timestamp) {
    l.snoozedUntil.reset();
    l.setAsideForThem.reset();
}

void markSetAsideForThem(Loop& l, Timestamp now) {
    l.setAsideForThem = now;
}

// ---- Promises

void markPaidChecked(Loop& l, Timestamp now) {
    l.paidCheckedAt = now;
}

// Builds a whole new plan, so nothing of an earlier one is left.
void putPromisePlan(Loop& l, Timestamp now, const QString& steps) {
    AgentPlan plan;
    plan.steps = steps;
    plan.writtenAt = now;
    l.agentPlan = std::move(plan);
}

// ---- Panel actions

void dropProposalAndDraft(Loop& l, Timestamp) {
    // putTimeProposal writes the two together, so they are removed together.
    l.proposal.reset();
    dropDraftFields(l);
}

void answerTimeProposal(Loop& l, Timestamp, RSVP answer) {
    if (l.proposal) l.proposal->answer = answer;
}

// Does nothing for a reporter who has already been told.
void setReporterLeftOut(Loop& l, Timestamp, const QString& key, bool leaveOut) {
    if (FixReporter* reporter = untoldReporter(l, key))
        reporter->leftOut = leaveOut ? std::optional<bool>(true) : std::nullopt;
}

void reopenToWaitAnyway(Loop& l, Timestamp now) {
    reopen(l);
    l.waitAnyway = true;
    l.reopenedAt = now;
}

// ---- Calendar and holds, day planning

void putTimeProposal(Loop& l, Timestamp, const std::vector<DateInterval>& times, const QString& draft) {
    // A new proposal carries no answer, so one given to earlier times does not pass to these. With
    // the edit marks cleared, the next edit by hand keeps this draft as its original.
    TimeProposal proposal;
    proposal.times = times;
    l.proposal = std::move(proposal);
    l.draft = draft;
    l.originalDraft.reset();
    l.modelDraft.reset();
    l.draftEditedAt.reset();
}

// The stamp comes first so that the text being replaced is kept. The stance records that nothing
// is promised yet, with a copy of the draft it describes.
void editDraftToHold(Loop& l, Timestamp now, const QString& draft, const QString& timeWords) {
    editStamp(l, now);
    l.draft = draft;
    Stance stance;
    stance.text = QStringLiteral("Holds it, back by ") + timeWords;
    stance.commits = false;
    stance.draft = draft;
    l.stance = std::move(stance);
}

void editDraftWithStance(Loop& l, Timestamp now, const QString& draft) {
    editStamp(l, now);
    l.draft = draft;
    // When no stance can be read from the draft, the one below is used, which counts as a
    // commitment.
    if (auto read = Stance::infer(draft)) {
        l.stance = std::move(read);
        return;
    }
    Stance stance;
    stance.text = QStringLiteral("Says yes");
    stance.commits = true;
    stance.draft = draft;
    l.stance = std::move(stance);
}

// Unlike putModelDraft, this also forgets earlier edits by hand, so the new draft starts as an
// unedited one.
void putOpenTimesDraft(Loop& l, Timestamp, const QString& draft, const std::optional<QString>& gist,
                       const std::optional<Stance>& stance, const std::vector<DateInterval>& offeredSlots) {
    l.draft = draft;
    if (gist) l.gist = gist;
    l.stance = stance;
    offerSlots(l, offeredSlots);
    l.draftEditedAt.reset();
    l.originalDraft.reset();
    l.modelDraft.reset();
}

// ---- Meeting cards

void setRecapPostText(Loop& l, Timestamp, const QString& text) {
    // A loop without a recap, or a recap without a Slack post, is left as it is; the function does
    // not create them.
    if (std::as_const(l).recap && std::as_const(l).recap->slack) l.recap->slack->text = text;
}

void setRecapPostPlace(Loop& l, Timestamp, const QString& channel, const QString& place) {
    if (std::as_const(l).recap && std::as_const(l).recap->slack) {
        l.recap->slack->channel = channel;
        l.recap->slack->place = place;
    }
}

void dropRecapPost(Loop& l, Timestamp) {
    if (std::as_const(l).recap && std::as_const(l).recap->slack) l.recap->slack.reset();
}

// ---- Hand-offs and coding agents

void stampHandoffStep(Loop& l, Timestamp now, qint64 index, bool done) {
    // The caller checks the index; one outside the steps still writes nothing.
    if (!l.steps || index < 0 || index >= qint64(l.steps->size())) return;
    // The signed index was checked above, so the cast cannot wrap round. With done false, the time
    // is cleared and the step is open again.
    HandoffStep& step = (*l.steps)[std::size_t(index)];
    step.doneAt = done ? std::optional<Timestamp>(now) : std::nullopt;
}

// Steps already done keep their own time; only the open ones get this one.
void finishHandoffSteps(Loop& l, Timestamp now) {
    if (!l.steps) return;
    for (HandoffStep& step : *l.steps)
        if (!step.doneAt) step.doneAt = now;
}

void markAddedBy(Loop& l, Timestamp, LoopSource source) {
    l.why = QStringLiteral("Added by ") + sourceDisplayName(source);
}

// Here `original` itself shows whether the draft was edited before, so it is filled before the
// text is replaced, and only once. The same text again leaves the edit time alone.
void editAgentDraftText(Loop& l, Timestamp now, const QString& text) {
    if (!l.agentDraft || textEquals(std::as_const(l).agentDraft->text, text)) return;
    AgentDraft& draft = *l.agentDraft;
    if (!draft.original) draft.original = draft.text;
    draft.text = text;
    draft.editedAt = now;
}

// Leaves the status and sendAt alone; clearSentAgentDraft is the one that also reopens the loop.
void discardAgentDraft(Loop& l, Timestamp) {
    l.agentDraft.reset();
    l.sendInterrupted.reset();
    l.sendStartedAt.reset();
}

// Leaves a plan with a time but no steps in place of the earlier plan.
void putPlanAway(Loop& l, Timestamp now) {
    AgentPlan plan;
    plan.writtenAt = now;
    l.agentPlan = std::move(plan);
}

void clearSentAgentDraft(Loop& l, Timestamp) {
    l.agentDraft.reset();
    l.status = LoopStatus::open;
    l.sendAt.reset();
    l.sendStartedAt.reset();
    l.sendInterrupted.reset();
}

void clearSentAgentDraftAndDraft(Loop& l, Timestamp now, bool dropOwnDraft) {
    clearSentAgentDraft(l, now);
    if (dropOwnDraft) dropDraftFields(l);
}

// The title changes even when the loop has no agent. Empty detail is stored as none, and the new
// question replaces all earlier ones.
void renewReviewRequest(Loop& l, Timestamp, const QString& title, const std::optional<QString>& detail,
                        const AgentQuestion& question) {
    l.title = title;
    if (!l.agent) return;
    l.agent->detail = detail && !detail->isEmpty() ? detail : std::nullopt;
    l.agent->questions = AgentQuestionList{question};
}

void startAgentDraftCountdown(Loop& l, Timestamp now) {
    sendCountdown(l, now);
}

void recordAgentRun(Loop& l, Timestamp now, LoopSource agent, const QString& sessionId, const QString& cwd) {
    AgentRun run;
    run.agent = enumText(agent);
    run.sessionId = sessionId;
    run.cwd = cwd;
    run.startedAt = now;
    l.agentRun = std::move(run);
}

// The start time is always set, but the rest needs a promise. For cursor only the agent's name is
// kept and the session id is ignored; for other agents a session is recorded only when its id is
// not empty.
void markWorkStarted(Loop& l, Timestamp now, LoopSource agent, const QString& sessionId, const QString& cwd) {
    l.workStartedAt = now;
    if (agent == LoopSource::cursor) {
        if (l.promise) l.promise->workAgent = enumText(LoopSource::cursor);
    } else if (!sessionId.isEmpty() && l.promise) {
        AgentSessionRef session;
        session.agent = agent;
        session.sessionId = sessionId;
        session.cwd = cwd;
        l.promise->agentSession = std::move(session);
    }
}

// ---- GitHub and Linear

void dropPullRequest(Loop& l, Timestamp) {
    if (l.promise) l.promise->pullRequest.reset();
}

// The pushed branch is forgotten for any promise, but the run is marked as ended only if it had a
// pull request page. That page is removed, so a second call does not move the stop time.
void markRunUnopened(Loop& l, Timestamp now) {
    if (!l.promise) return;
    l.promise->pushedBranch.reset();
    if (std::as_const(l).promise->cloudRun && std::as_const(l).promise->cloudRun->pullRequestPage) {
        CloudRun& run = *l.promise->cloudRun;
        run.pullRequestPage.reset();
        run.endedWithout = QStringLiteral("UNOPENED");
        run.stoppedAt = now;
    }
}

// reopen clears only the closing marks, so the snooze, the due date and the draft are cleared
// here.
void reopenFromLinear(Loop& l, Timestamp now) {
    reopen(l);
    l.snoozedUntil.reset();
    l.setAsideForThem.reset();
    if (l.promise) {
        l.promise->doneInLinear = now;
        l.promise->dueDate.reset();
    }
    l.draft.reset();
    l.originalDraft.reset();
    l.modelDraft.reset();
    if (l.promise) l.promise->writingSince.reset();
}

// ---- Customer fixes and cloud runs

void clearFilingSince(Loop& l, Timestamp) {
    if (l.promise) l.promise->filingSince.reset();
}

// The ready time is moved only where one is set, so a run that is not ready does not become ready
// by being brought back.
void bringFixBack(Loop& l, Timestamp now) {
    l.addedAt = now;
    l.snoozedUntil.reset();
    l.setAsideForThem.reset();
    if (hasCloudRun(l) && std::as_const(l).promise->cloudRun->readyAt) l.promise->cloudRun->readyAt = now;
}

// A draft that is present but empty still counts as one and is kept.
void putDraftIfNone(Loop& l, Timestamp, const QString& draft) {
    if (!l.draft) l.draft = draft;
}

void dropDraft(Loop& l, Timestamp) {
    dropDraftFields(l);
}

// One note settles both fields: a blank note removes the draft and leaves the reporter out, any
// other is stored as typed and brings them back in. A reporter already told is not changed.
void setReporterNote(Loop& l, Timestamp, const QString& key, const QString& note) {
    FixReporter* reporter = untoldReporter(l, key);
    if (!reporter) return;
    const bool blank = trimmedText(note).isEmpty();
    reporter->draft = blank ? std::nullopt : std::optional<QString>(note);
    reporter->leftOut = blank ? std::optional<bool>(true) : std::nullopt;
}

void setCloudRunProblem(Loop& l, Timestamp, const QString& problem) {
    if (hasCloudRun(l)) l.promise->cloudRun->problem = problem;
}

// Keeps the pull request and the branch, which stopCloudRun clears.
void stopCloudRunQuietly(Loop& l, Timestamp now) {
    if (!hasCloudRun(l)) return;
    CloudRun& run = *l.promise->cloudRun;
    run.endedWithout = QStringLiteral("QUIET");
    run.stoppedAt = now;
}

// The links to the pull request and the branch are cleared even when the promise has no cloud run.
void stopCloudRun(Loop& l, Timestamp now) {
    if (hasCloudRun(l)) l.promise->cloudRun->stoppedAt = now;
    if (l.promise) {
        l.promise->pullRequest.reset();
        l.promise->pushedBranch.reset();
    }
}

// ---- Connectors and sync

void markConnectorKeptBySend(Loop& l, Timestamp) {
    if (l.connector) l.connector->keptBySend = true;
}

void reopenConnectorItem(Loop& l, Timestamp now) {
    reopen(l);
    l.reopenedAt = now;
}

// Only the message the card was made from may rename it; text from another message, even in the
// same thread, has a different ts and is ignored. Unlike refreshSlackLoopText, the deadline is
// left alone.
void refreshSlackCardText(Loop& l, Timestamp, const QString& ts, const QString& text) {
    if (!l.slack || !textEquals(std::as_const(l).slack->ts, ts)) return;
    l.title = titleFromText(text);
    l.preview = previewFromText(text);
}

void nameSlackCardPlace(Loop& l, Timestamp, const SlackRef& slack) {
    l.title = QStringLiteral("A message in ") + slack.place;
}

// ---- Reminders

void markReminderCame(Loop& l, Timestamp now, const QString& via) {
    // A loop without a reminder still gets the new added time and rank, so only the reminder's own
    // fields are guarded.
    if (l.reminder) l.reminder->cameAt = now;
    l.addedAt = now;
    if (l.reminder) l.reminder->via = via;
    l.rank = kReminderCameRank;
}

} // namespace brx::LoopChanges
