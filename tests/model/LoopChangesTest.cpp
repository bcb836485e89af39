/*
 * Tests the changes that can be made to a loop entry, first as plain functions on one Loop and
 * then through the model that holds a list of them. A table of rows pairs each change with a setup
 * and with the exact fields it must write; one parameterized test compares the outcome with a
 * hand-built expectation, and another runs the same change on an almost empty entry. Separate
 * tests pin the text cuts, the reporter keys and the number format that some of the rows rely on.
 * The last group checks what the model adds around a change: finding the entry by id, one notice,
 * a scheduled save and the choice of clock.
 */
#include "model/LoopChanges.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Stance.h"
#include "model/records/TimeProposal.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace brx;
namespace C = brx::LoopChanges;

namespace {

// The pinned time passed to the changes. The half second is exact in binary, so sums such as kNow
// + 8 (800000008.5) compare equal without a tolerance, and a change that dropped the fraction
// would show.
const Timestamp kNow{800000000.5};

// The top-level keys whose values differ between two entries, for the message
// of a failed comparison.
QString differingKeys(const Loop& a, const Loop& b) {
    // Both entries must be encodable, because the result is dereferenced straight away. The
    // comparison stays at the top level: a difference deep inside the promise is reported as that
    // one outer key.
    const QJsonObject x = QJsonDocument::fromJson(*encodeJson(a)).object();
    const QJsonObject y = QJsonDocument::fromJson(*encodeJson(b)).object();
    QStringList keys;
    // A key missing from the second entry reads as undefined, which differs from any stored value,
    // so this loop reports changed keys and those found in the first entry alone.
    for (auto it = x.begin(); it != x.end(); ++it)
        if (y.value(it.key()) != it.value()) keys << it.key();
    // Adds the keys that only the second entry has. Testing for absence rather than for a
    // different value keeps a changed key from being listed twice.
    for (auto it = y.begin(); it != y.end(); ++it)
        if (!x.contains(it.key())) keys << it.key();
    // An empty result for two unequal entries means that the difference does not show in their
    // JSON form.
    return keys.join(u", ");
}

// Needs a promise with a reporter list, and an index within it, as the full fixture has. The
// result refers into the vector, so it must not be kept across anything that resizes the list.
FixReporter& reporter(Loop& l, int i) {
    return (*l.promise->reporters)[std::size_t(i)];
}

// The first reporter gets a key of name and time, the second one is not told
// yet ("gmail:fix-thread-1"); both are told in the fixture as it comes.
void untoldSecondReporter(Loop& l) {
    // Both references have to go, since a key is taken from the mail thread first, then from the
    // Slack message, and only then from name and time.
    reporter(l, 0).gmail.reset();
    reporter(l, 0).slack.reset();
    reporter(l, 1).toldAt.reset();
}
// Built with the same number formatter as the real key, here from 760079200.125 on the Timestamp
// scale turned into Unix seconds. Name and time have to match the fixture's first reporter: an
// unknown key also writes nothing, so the rows for a told reporter would not reveal a mismatch.
const QString kToldKey =
    QStringLiteral("rea-1:") + C::shortestNumberText(Timestamp{760086400.125 - 7200}.unixSeconds());
// The second reporter keeps its mail thread, so its key comes from the thread id and not from name
// and time.
const QString kUntoldKey = QStringLiteral("gmail:fix-thread-1");

// Start and length of each slot. The rows expect timesOffered to be 800172800, which is the start
// of the third slot and not its end. The starts rise through the list, so the last slot is also
// the latest one.
std::vector<DateInterval> threeSlots() {
    return {{Timestamp{800086400}, 1800}, {Timestamp{800090000}, 1800}, {Timestamp{800172800}, 3600}};
}

// The draft stored in a stance is the very text that the stance describes. In the rows below it
// equals the draft written by the same change.
Stance stance(const char* text, bool commits, const QString& draft) {
    Stance s;
    s.text = QString::fromUtf8(text);
    s.commits = commits;
    s.draft = draft;
    return s;
}

// The index and knownChosen in this record do not steer the change. The rows pass their own index
// and flag, and one of them writes recipient 0 although the index here is 1.
KnownAddressChoice choice() {
    KnownAddressChoice c;
    c.index = 1;
    c.newAddress = QStringLiteral("ana.typo@example.com");
    c.name = QStringLiteral("Ana Lima");
    c.knownAddress = QStringLiteral("ana@example.com");
    c.knownChosen = false;
    return c;
}

AgentQuestion question() {
    AgentQuestion q;
    q.question = QStringLiteral("Review the patch?");
    return q;
}

// One row of the table. The entry after prepare is the common start; writes turns one copy of it
// into the expectation, while apply runs the real change on another copy. A field that writes
// leaves out is thereby asserted to stay as it was.
struct ChangeCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // Sets up the full fixture so that the change shows.
    std::function<void(Loop&)> prepare;
    // Also runs without prepare on an entry that lacks the optional parts, so a row must not reach
    // into such a part unchecked. The row that passes the agent draft's own text therefore tests
    // for the draft first.
    std::function<void(Loop&)> apply;
    // What the change must write, and nothing else.
    std::function<void(Loop&)> writes;
};

// As prepare it means that the fixture serves as it comes; as writes it means that the change must
// leave the whole entry alone, time stamps included.
const auto nothing = [](Loop&) {};

// The rows are built once, on the first call, and shared by reference. Their order carries no
// meaning, because each test works on its own copies of the fixture.
const std::vector<ChangeCase>& changeCases() {
    static const std::vector<ChangeCase> cases = {
        {"stampLoopClosed", nothing, [](Loop& l) { C::stampLoopClosed(l, kNow, "Sent", false); },
         [](Loop& l) {
             // Closing also removes the pending send time. A false judgment flag is stored as an
             // absent field and not as false, so passing false wipes an earlier true.
             l.status = LoopStatus::done;
             l.resolution = QStringLiteral("Sent");
             l.closedAt = kNow;
             l.sendAt.reset();
             l.closedByJudgment.reset();
         }},
        {"stampLoopClosedByJudgment", [](Loop& l) { l.closedByJudgment.reset(); },
         [](Loop& l) { C::stampLoopClosed(l, kNow, "Answered", true); },
         [](Loop& l) {
             l.status = LoopStatus::done;
             l.resolution = QStringLiteral("Answered");
             l.closedAt = kNow;
             l.sendAt.reset();
             l.closedByJudgment = true;
         }},
        {"resetLoopSendingDropsStepDraft", nothing, [](Loop& l) { C::resetLoopSending(l, kNow); },
         [](Loop& l) {
             // The agent draft goes because the fixture's draft belongs to a step. The next row
             // takes the step away and the same call then keeps the draft. Unlike the countdown
             // starters, this change leaves sendInterrupted alone.
             l.status = LoopStatus::open;
             l.sendAt.reset();
             l.sendStartedAt.reset();
             l.rsvp.reset();
             l.agentDraft.reset();
         }},
        {"resetLoopSendingKeepsOwnAgentDraft", [](Loop& l) { l.agentDraft->step.reset(); },
         [](Loop& l) { C::resetLoopSending(l, kNow); },
         [](Loop& l) {
             l.status = LoopStatus::open;
             l.sendAt.reset();
             l.sendStartedAt.reset();
             l.rsvp.reset();
         }},
        {"dropLoopHold", nothing, [](Loop& l) { C::dropLoopHold(l, kNow); }, [](Loop& l) { l.hold.reset(); }},
        {"unsnoozeLoop", nothing, [](Loop& l) { C::unsnoozeLoop(l, kNow); },
         [](Loop& l) {
             // Being set aside is held in two fields, and both must go together. For an entry that
             // is not a waiting reminder nothing else is written.
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
         }},
        {"unsnoozeLoopPendingReminder",
         [](Loop& l) {
             // Both settings are needed for the reminder branch: the entry has to be of the
             // reminder kind, and the reminder must not have come yet. Unsnoozing such an entry
             // counts as its arrival and stamps cameAt.
             l.kind = LoopKind::reminder;
             l.reminder->cameAt.reset();
         },
         [](Loop& l) { C::unsnoozeLoop(l, kNow); },
         [](Loop& l) {
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
             l.reminder->cameAt = kNow;
         }},
        {"bringBackWhenTheyWrotePendingReminder",
         [](Loop& l) {
             l.kind = LoopKind::reminder;
             l.reminder->cameAt.reset();
         },
         [](Loop& l) { C::bringBackWhenTheyWrote(l, kNow); },
         [](Loop& l) {
             // Same setup as the row before, but cameAt stays empty: a message from the other side
             // brings the entry back without using up the reminder.
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
         }},
        {"startSendCountdown", [](Loop& l) { l.status = LoopStatus::open; },
         [](Loop& l) { C::startSendCountdown(l, kNow); },
         [](Loop& l) {
             // The countdown lasts 8, so sendAt becomes 800000008.5. Traces of an earlier attempt
             // are wiped at the same time: the failure, the interruption and the start time.
             l.status = LoopStatus::sending;
             l.sendFailedAt.reset();
             l.sendAt = kNow + 8;
             l.sendInterrupted.reset();
             l.sendStartedAt.reset();
         }},
        {"startAgentDraftCountdownKeepsFailure", [](Loop& l) { l.status = LoopStatus::open; },
         [](Loop& l) { C::startAgentDraftCountdown(l, kNow); },
         [](Loop& l) {
             // Same countdown as for a normal send, except that sendFailedAt is missing from the
             // list: an earlier failure stays on the entry.
             l.status = LoopStatus::sending;
             l.sendAt = kNow + 8;
             l.sendInterrupted.reset();
             l.sendStartedAt.reset();
         }},
        {"startRSVPCountdownKeepsFailure", [](Loop& l) { l.status = LoopStatus::open; },
         [](Loop& l) { C::startRSVPCountdown(l, kNow, RSVP::declined); },
         [](Loop& l) {
             // The answer is stored on the entry when the countdown starts. resetLoopSending
             // removes it again, so a countdown that is called off leaves no answer behind. An
             // earlier failure mark stays here too.
             l.rsvp = RSVP::declined;
             l.status = LoopStatus::sending;
             l.sendAt = kNow + 8;
             l.sendInterrupted.reset();
             l.sendStartedAt.reset();
         }},
        {"putModelDraftThreeSlots", nothing,
         [](Loop& l) {
             C::putModelDraft(l, kNow, "Tuesday works.", QStringLiteral("Says Tuesday"),
                              stance("Says yes to Tuesday", true, "Tuesday works."), threeSlots());
         },
         [](Loop& l) {
             // The new text replaces the draft, and the earlier modelDraft is dropped.
             // originalDraft and draftEditedAt are not touched, in contrast to putOpenTimesDraft.
             l.draft = QStringLiteral("Tuesday works.");
             l.gist = QStringLiteral("Says Tuesday");
             l.stance = stance("Says yes to Tuesday", true, "Tuesday works.");
             l.modelDraft.reset();
             l.timesOffered = Timestamp{800172800};
             l.offeredSlots = threeSlots();
         }},
        {"putModelDraftNoGistNoSlots", nothing,
         [](Loop& l) { C::putModelDraft(l, kNow, "Thanks!", std::nullopt, std::nullopt, {}); },
         [](Loop& l) {
             // Missing arguments are treated differently. Without a gist the old gist stays,
             // without a stance the old stance is cleared, and an empty slot list clears both
             // offer fields instead of storing an empty list.
             l.draft = QStringLiteral("Thanks!");
             l.stance.reset();
             l.modelDraft.reset();
             l.timesOffered.reset();
             l.offeredSlots.reset();
         }},
        {"putOpenTimesDraft", nothing,
         [](Loop& l) {
             C::putOpenTimesDraft(l, kNow, "Any of these?", QStringLiteral("Offers times"), std::nullopt,
                                  threeSlots());
         },
         [](Loop& l) {
             // Besides the new text and the offered times, the marks of editing by hand are
             // removed. With draftEditedAt empty, the next edit counts as a first edit and keeps
             // this draft as its original.
             l.draft = QStringLiteral("Any of these?");
             l.gist = QStringLiteral("Offers times");
             l.stance.reset();
             l.timesOffered = Timestamp{800172800};
             l.offeredSlots = threeSlots();
             l.draftEditedAt.reset();
             l.originalDraft.reset();
             l.modelDraft.reset();
         }},
        {"markSendStarted", nothing, [](Loop& l) { C::markSendStarted(l, kNow); },
         [](Loop& l) {
             // The planned time gives way to the actual start, so the two are not set together
             // after this step. The status is not written here.
             l.sendAt.reset();
             l.sendStartedAt = kNow;
         }},
        {"markAnsweredInPart", nothing, [](Loop& l) { C::markAnsweredInPart(l, kNow); },
         [](Loop& l) { l.why = QStringLiteral("You answered part of this"); }},
        {"chooseDraftRecipientKnown", nothing,
         [](Loop& l) { C::chooseDraftRecipient(l, kNow, 1, true, choice()); },
         [](Loop& l) {
             // The index given in the call picks the recipient. The known address goes into email,
             // and the replaced one is kept in instead; the new-address mark is cleared because
             // the address is a known one.
             AgentDraft::Recipient& r = l.agentDraft->to[1];
             r.name = QStringLiteral("Ana Lima");
             r.email = QStringLiteral("ana@example.com");
             r.isNew.reset();
             r.instead = QStringLiteral("ana.typo@example.com");
             l.agentDraft->editedAt = kNow;
         }},
        {"chooseDraftRecipientAsWritten", nothing,
         [](Loop& l) { C::chooseDraftRecipient(l, kNow, 0, false, choice()); },
         [](Loop& l) {
             AgentDraft::Recipient& r = l.agentDraft->to[0];
             // Choosing the address as written empties the name, since the known person's name
             // belongs to the other address. It also sets the new-address mark and clears instead,
             // the reverse of the row above.
             r.name = QString();
             r.email = QStringLiteral("ana.typo@example.com");
             r.isNew = true;
             r.instead.reset();
             l.agentDraft->editedAt = kNow;
         }},
        {"chooseDraftRecipientOutsideTheList", nothing,
         [](Loop& l) {
             // The fixture's list ends at index 1, so 2 lies one past the end and -1 before the
             // start. Both calls must write nothing, not even the edit time.
             C::chooseDraftRecipient(l, kNow, 2, true, choice());
             C::chooseDraftRecipient(l, kNow, -1, true, choice());
         },
         nothing},
        {"keepWaitingAnyway", [](Loop& l) { l.waitAnyway.reset(); },
         [](Loop& l) { C::keepWaitingAnyway(l, kNow); }, [](Loop& l) { l.waitAnyway = true; }},
        {"editDraftByHandFirstEdit", [](Loop& l) { l.draftEditedAt.reset(); },
         [](Loop& l) { C::editDraftByHand(l, kNow, " Friday then.\n"); },
         [](Loop& l) {
             // The original has to be copied before the draft is overwritten; the other way round
             // it would hold the new words. The typed text is stored as it is, with its leading
             // space and line break.
             l.originalDraft = l.draft;
             l.draftEditedAt = kNow;
             l.draft = QStringLiteral(" Friday then.\n");
         }},
        {"editDraftByHandLaterEdit", nothing, [](Loop& l) { C::editDraftByHand(l, kNow, "Friday then."); },
         [](Loop& l) {
             // The fixture already has an edit time, so this is not a first edit: originalDraft
             // stays and only the time and the text move on.
             l.draftEditedAt = kNow;
             l.draft = QStringLiteral("Friday then.");
         }},
        {"editDraftByHandBlankClearsDraft", [](Loop& l) { l.draftEditedAt.reset(); },
         [](Loop& l) { C::editDraftByHand(l, kNow, " \n\t"); },
         [](Loop& l) {
             // Text made of nothing but white space counts as no draft, so the field is emptied
             // and not set to blanks. It is still an edit, hence the kept original and the new
             // time.
             l.originalDraft = l.draft;
             l.draftEditedAt = kNow;
             l.draft.reset();
         }},
        {"editDraftByHandBlankWithoutDraft",
         [](Loop& l) {
             // Blank text on an entry without a draft changes nothing, so no edit is stamped. The
             // row after the next line shows the same for text equal to the stored draft.
             l.draft.reset();
             l.draftEditedAt.reset();
         },
         [](Loop& l) { C::editDraftByHand(l, kNow, "  "); }, nothing},
        {"editDraftByHandSameText", nothing, [](Loop& l) { C::editDraftByHand(l, kNow, "draft-1"); },
         nothing},
        {"markTodo", [](Loop& l) { l.todo = 0.25; }, [](Loop& l) { C::markTodo(l, kNow); },
         [](Loop& l) { l.todo = 1.0; }},
        {"markSendFailed", nothing, [](Loop& l) { C::markSendFailed(l, kNow); },
         [](Loop& l) { l.sendFailedAt = kNow; }},
        {"markWritingStarted", nothing, [](Loop& l) { C::markWritingStarted(l, kNow); },
         [](Loop& l) { l.promise->writingSince = kNow; }},
        {"clearWritingStarted", nothing, [](Loop& l) { C::clearWritingStarted(l, kNow); },
         [](Loop& l) { l.promise->writingSince.reset(); }},
        {"setConnectorCompleted", [](Loop& l) { l.connector->completed.reset(); },
         [](Loop& l) { C::setConnectorCompleted(l, kNow, true); },
         [](Loop& l) { l.connector->completed = true; }},
        {"setConnectorNotCompleted", nothing, [](Loop& l) { C::setConnectorCompleted(l, kNow, false); },
         [](Loop& l) { l.connector->completed.reset(); }},
        {"toggleDroppedRecipientDropsOnceInLowerCase",
         [](Loop& l) {
             l.droppedRecipients = TextList{QStringLiteral("Ana@Example.com")};
             l.draftEditedAt.reset();
         },
         [](Loop& l) { C::toggleDroppedRecipient(l, kNow, "ANA@example.COM", false); },
         [](Loop& l) {
             l.droppedRecipients = TextList{QStringLiteral("ana@example.com")};
             // Changing who receives the draft counts as an edit of it, so the original is kept
             // and the time stamped although the words stay the same.
             l.originalDraft = l.draft;
             l.draftEditedAt = kNow;
         }},
        {"toggleDroppedRecipientKeepLeavesEmptyList",
         [](Loop& l) { l.droppedRecipients = TextList{QStringLiteral("ana@example.com")}; },
         [](Loop& l) { C::toggleDroppedRecipient(l, kNow, "Ana@example.com", true); },
         [](Loop& l) {
             // Keeping the last dropped address leaves a present but empty list, which is not
             // equal to an absent one. No original is copied, since the fixture has been edited
             // before.
             l.droppedRecipients = TextList{};
             l.draftEditedAt = kNow;
         }},
        {"setSlackBroadcastOff", nothing, [](Loop& l) { C::setSlackBroadcast(l, kNow, false); },
         [](Loop& l) { l.slack->broadcast.reset(); }},
        {"setSlackMembers", nothing, [](Loop& l) { C::setSlackMembers(l, kNow, 7); },
         [](Loop& l) { l.slack->members = 7; }},
        {"refreshSlackLoopTextDropsDraft", nothing,
         [](Loop& l) { C::refreshSlackLoopText(l, kNow, "\nShip the fix\nsoon", "Ship it", true); },
         [](Loop& l) {
             // The title is the first line with something in it, taken from the message and not
             // from the words passed after it; the preview keeps the whole text, line breaks
             // included. The final true drops the draft together with the times it offered.
             l.title = QStringLiteral("Ship the fix");
             l.preview = QStringLiteral("\nShip the fix\nsoon");
             l.draft.reset();
             l.timesOffered.reset();
             l.offeredSlots.reset();
         }},
        {"refreshSlackLoopTextKeepsDraft", nothing,
         [](Loop& l) { C::refreshSlackLoopText(l, kNow, "Ship the fix", "Ship it", false); },
         [](Loop& l) {
             // With false as the last argument the draft and its offered times survive, and title
             // and preview are the whole change.
             l.title = QStringLiteral("Ship the fix");
             l.preview = QStringLiteral("Ship the fix");
         }},
        {"markBounced", nothing, [](Loop& l) { C::markBounced(l, kNow, "gone@example.com"); },
         [](Loop& l) {
             l.bouncedFrom = QStringLiteral("gone@example.com");
             l.draft.reset();
         }},
        {"markAskedStillWaiting", nothing, [](Loop& l) { C::markAskedStillWaiting(l, kNow); },
         [](Loop& l) { l.askedStillWaitingAt = kNow; }},
        {"reopenLoop", [](Loop& l) { l.status = LoopStatus::done; }, [](Loop& l) { C::reopenLoop(l, kNow); },
         [](Loop& l) {
             l.status = LoopStatus::open;
             l.resolution.reset();
             l.closedAt.reset();
         }},
        {"setBccSender", [](Loop& l) { l.draftEditedAt.reset(); },
         [](Loop& l) { C::setBccSender(l, kNow, false); },
         [](Loop& l) {
             // Here false is stored as a real value, unlike the Slack broadcast and the
             // connector's completed mark, where false empties the field. It also counts as an
             // edit of the draft.
             l.bccSender = false;
             l.originalDraft = l.draft;
             l.draftEditedAt = kNow;
         }},
        {"putDraft", nothing, [](Loop& l) { C::putDraft(l, kNow, "Here it is."); },
         [](Loop& l) { l.draft = QStringLiteral("Here it is."); }},
        {"markSetAsideForThem", nothing, [](Loop& l) { C::markSetAsideForThem(l, kNow); },
         [](Loop& l) { l.setAsideForThem = kNow; }},
        {"markPaidChecked", nothing, [](Loop& l) { C::markPaidChecked(l, kNow); },
         [](Loop& l) { l.paidCheckedAt = kNow; }},
        {"putPromisePlan", nothing, [](Loop& l) { C::putPromisePlan(l, kNow, "1. Write\n2. Send"); },
         [](Loop& l) {
             l.agentPlan = AgentPlan{QStringLiteral("1. Write\n2. Send"), kNow};
         }},
        {"dropProposalAndDraft", nothing, [](Loop& l) { C::dropProposalAndDraft(l, kNow); },
         [](Loop& l) {
             // The draft goes with everything that describes it. Emptying draftEditedAt matters
             // most, because it decides whether a later edit is taken as the first.
             l.proposal.reset();
             l.draft.reset();
             l.originalDraft.reset();
             l.modelDraft.reset();
             l.draftEditedAt.reset();
         }},
        {"answerTimeProposal", nothing, [](Loop& l) { C::answerTimeProposal(l, kNow, RSVP::declined); },
         [](Loop& l) { l.proposal->answer = RSVP::declined; }},
        {"setReporterLeftOut", untoldSecondReporter,
         [](Loop& l) { C::setReporterLeftOut(l, kNow, kUntoldKey, true); },
         [](Loop& l) { reporter(l, 1).leftOut = true; }},
        {"setReporterLeftOutFalseClears", untoldSecondReporter,
         [](Loop& l) { C::setReporterLeftOut(l, kNow, kUntoldKey, false); },
         [](Loop& l) { reporter(l, 1).leftOut.reset(); }},
        {"setReporterLeftOutToldOrUnknown", untoldSecondReporter,
         [](Loop& l) {
             // Two ways to hit nobody: a reporter who has been told can no longer be left out, and
             // an unknown key matches no reporter. Neither may raise an error or write anything.
             C::setReporterLeftOut(l, kNow, kToldKey, true);
             C::setReporterLeftOut(l, kNow, "gmail:nobody", true);
         },
         nothing},
        {"setReporterNoteBlank", untoldSecondReporter,
         [](Loop& l) { C::setReporterNote(l, kNow, kUntoldKey, " \n"); },
         [](Loop& l) {
             // A blank note means that this reporter gets none, so the draft is emptied and the
             // reporter is marked as left out in one step.
             reporter(l, 1).draft.reset();
             reporter(l, 1).leftOut = true;
         }},
        {"setReporterNoteText",
         [](Loop& l) {
             // The left-out mark is set beforehand so that its removal shows. Writing a real note
             // takes the reporter back in, and the text keeps its outer white space.
             untoldSecondReporter(l);
             reporter(l, 1).leftOut = true;
         },
         [](Loop& l) { C::setReporterNote(l, kNow, kUntoldKey, " Fixed now.\n"); },
         [](Loop& l) {
             reporter(l, 1).draft = QStringLiteral(" Fixed now.\n");
             reporter(l, 1).leftOut.reset();
         }},
        {"setReporterNoteTold", untoldSecondReporter,
         [](Loop& l) { C::setReporterNote(l, kNow, kToldKey, "Hi"); }, nothing},
        {"reopenToWaitAnyway",
         [](Loop& l) {
             l.status = LoopStatus::done;
             l.waitAnyway.reset();
         },
         [](Loop& l) { C::reopenToWaitAnyway(l, kNow); },
         [](Loop& l) {
             // Reopens the entry and sets waitAnyway in the same change. It also stamps
             // reopenedAt, which the plain reopenLoop does not.
             l.status = LoopStatus::open;
             l.resolution.reset();
             l.closedAt.reset();
             l.waitAnyway = true;
             l.reopenedAt = kNow;
         }},
        {"putTimeProposal", nothing,
         [](Loop& l) { C::putTimeProposal(l, kNow, threeSlots(), "How about these?"); },
         [](Loop& l) {
             // The proposal is replaced as a whole, so an answer given to the earlier one does not
             // carry over to the new slots.
             l.proposal = TimeProposal{threeSlots(), std::nullopt};
             l.draft = QStringLiteral("How about these?");
             l.originalDraft.reset();
             l.modelDraft.reset();
             l.draftEditedAt.reset();
         }},
        {"editDraftToHold", [](Loop& l) { l.draftEditedAt.reset(); },
         [](Loop& l) { C::editDraftToHold(l, kNow, "Holding 3pm for you.", "3pm"); },
         [](Loop& l) {
             // The back-by time goes into the stance's words, and the stance does not commit. The
             // original is again taken before the draft changes, and the stance is tied to the new
             // text.
             l.originalDraft = l.draft;
             l.draftEditedAt = kNow;
             l.draft = QStringLiteral("Holding 3pm for you.");
             l.stance = stance("Holds it, back by 3pm", false, "Holding 3pm for you.");
         }},
        {"editDraftWithStanceFallsBackToSaysYes", nothing,
         [](Loop& l) { C::editDraftWithStance(l, kNow, "Sure, see you then."); },
         [](Loop& l) {
             // The call passes only the text, and the stance becomes a committing "Says yes". An
             // original kept from an earlier edit stays.
             l.draftEditedAt = kNow;
             l.draft = QStringLiteral("Sure, see you then.");
             l.stance = stance("Says yes", true, "Sure, see you then.");
         }},
        {"setRecapPostText", nothing, [](Loop& l) { C::setRecapPostText(l, kNow, "Notes"); },
         [](Loop& l) { l.recap->slack->text = QStringLiteral("Notes"); }},
        {"setRecapPostPlace", nothing, [](Loop& l) { C::setRecapPostPlace(l, kNow, "C9", "#team"); },
         [](Loop& l) {
             l.recap->slack->channel = QStringLiteral("C9");
             l.recap->slack->place = QStringLiteral("#team");
         }},
        {"dropRecapPost", nothing, [](Loop& l) { C::dropRecapPost(l, kNow); },
         [](Loop& l) { l.recap->slack.reset(); }},
        {"setRecapPostWithoutPost", [](Loop& l) { l.recap->slack.reset(); },
         [](Loop& l) {
             // Without a Slack post in the recap neither call may create one, so the recap stays
             // as it is.
             C::setRecapPostText(l, kNow, "Notes");
             C::setRecapPostPlace(l, kNow, "C9", "#team");
         },
         nothing},
        {"stampHandoffStep", nothing,
         [](Loop& l) {
             // False takes the done time away and true stamps it. The fixture has two steps, so
             // index 2 is past the end and must be ignored.
             C::stampHandoffStep(l, kNow, 0, false);
             C::stampHandoffStep(l, kNow, 1, true);
             C::stampHandoffStep(l, kNow, 2, true);
         },
         [](Loop& l) {
             (*l.steps)[0].doneAt.reset();
             (*l.steps)[1].doneAt = kNow;
         }},
        {"finishHandoffStepsKeepsDoneTimes",
         [](Loop& l) {
             // A third step is added so that an open step stands on each side of a finished one.
             // Finishing stamps steps 0 and 2, while step 1 keeps the time it already had.
             l.steps->push_back(l.steps->front());
             (*l.steps)[0].doneAt.reset();
             (*l.steps)[2].doneAt.reset();
         },
         [](Loop& l) { C::finishHandoffSteps(l, kNow); },
         [](Loop& l) {
             (*l.steps)[0].doneAt = kNow;
             (*l.steps)[2].doneAt = kNow;
         }},
        {"markAddedBy", nothing, [](Loop& l) { C::markAddedBy(l, kNow, LoopSource::claudeCode); },
         [](Loop& l) { l.why = QStringLiteral("Added by Claude Code"); }},
        {"editAgentDraftTextKeepsFirstOriginal", nothing,
         [](Loop& l) { C::editAgentDraftText(l, kNow, "Hi all"); },
         [](Loop& l) {
             l.agentDraft->text = QStringLiteral("Hi all");
             l.agentDraft->editedAt = kNow;
         }},
        {"editAgentDraftTextFirstEdit", [](Loop& l) { l.agentDraft->original.reset(); },
         [](Loop& l) { C::editAgentDraftText(l, kNow, "Hi all"); },
         [](Loop& l) {
             // On the first edit the untouched text is saved before it is replaced. In the row
             // above an original exists already, so it is left alone.
             l.agentDraft->original = l.agentDraft->text;
             l.agentDraft->text = QStringLiteral("Hi all");
             l.agentDraft->editedAt = kNow;
         }},
        {"editAgentDraftTextSameText", nothing,
         [](Loop& l) { C::editAgentDraftText(l, kNow, l.agentDraft ? l.agentDraft->text : QString()); },
         nothing},
        {"discardAgentDraft", nothing, [](Loop& l) { C::discardAgentDraft(l, kNow); },
         [](Loop& l) {
             // Throws the agent draft away with its interrupted and started marks, but writes
             // neither status nor sendAt. clearSentAgentDraft below resets those two as well.
             l.agentDraft.reset();
             l.sendInterrupted.reset();
             l.sendStartedAt.reset();
         }},
        {"putPlanAway", nothing, [](Loop& l) { C::putPlanAway(l, kNow); },
         [](Loop& l) {
             // Putting a plan away leaves a record with a time and no text, so it can be told
             // apart from an entry that never had a plan.
             l.agentPlan = AgentPlan{std::nullopt, kNow};
         }},
        {"clearSentAgentDraft", nothing, [](Loop& l) { C::clearSentAgentDraft(l, kNow); },
         [](Loop& l) {
             l.agentDraft.reset();
             l.status = LoopStatus::open;
             l.sendAt.reset();
             l.sendStartedAt.reset();
             l.sendInterrupted.reset();
         }},
        {"clearSentAgentDraftAndDraft", nothing,
         [](Loop& l) { C::clearSentAgentDraftAndDraft(l, kNow, true); },
         [](Loop& l) {
             // The extra true also removes the entry's own draft and its edit history; without it,
             // as in the row above, those four fields stay.
             l.agentDraft.reset();
             l.status = LoopStatus::open;
             l.sendAt.reset();
             l.sendStartedAt.reset();
             l.sendInterrupted.reset();
             l.draft.reset();
             l.originalDraft.reset();
             l.modelDraft.reset();
             l.draftEditedAt.reset();
         }},
        {"renewReviewRequestEmptyDetail", nothing,
         [](Loop& l) { C::renewReviewRequest(l, kNow, "Review again", QString(), question()); },
         [](Loop& l) {
             // An empty detail clears the field instead of storing an empty string. The question
             // list is replaced, not extended, so it ends up with exactly one question.
             l.title = QStringLiteral("Review again");
             l.agent->detail.reset();
             l.agent->questions = AgentQuestionList{question()};
         }},
        {"renewReviewRequestDetail", nothing,
         [](Loop& l) { C::renewReviewRequest(l, kNow, "Review again", QStringLiteral("diff"), question()); },
         [](Loop& l) {
             l.title = QStringLiteral("Review again");
             l.agent->detail = QStringLiteral("diff");
             l.agent->questions = AgentQuestionList{question()};
         }},
        {"recordAgentRun", nothing,
         [](Loop& l) { C::recordAgentRun(l, kNow, LoopSource::cursor, "s1", "/w"); },
         [](Loop& l) {
             l.agentRun = AgentRun{QStringLiteral("cursor"), "s1", "/w", kNow};
         }},
        {"markWorkStartedCursor", [](Loop& l) { l.promise->workAgent.reset(); },
         [](Loop& l) { C::markWorkStarted(l, kNow, LoopSource::cursor, "s1", "/w"); },
         [](Loop& l) {
             // For this source the agent's name is recorded, and no session reference is written
             // even though a session id is passed.
             l.workStartedAt = kNow;
             l.promise->workAgent = QStringLiteral("cursor");
         }},
        {"markWorkStartedSession", nothing,
         [](Loop& l) { C::markWorkStarted(l, kNow, LoopSource::claudeCode, "s2", "/w"); },
         [](Loop& l) {
             // For this source the session reference is stored and workAgent is left alone. With
             // an empty session id, as in the next row, only the start time is written.
             l.workStartedAt = kNow;
             l.promise->agentSession = AgentSessionRef{LoopSource::claudeCode, "s2", "/w"};
         }},
        {"markWorkStartedNoSession", nothing,
         [](Loop& l) { C::markWorkStarted(l, kNow, LoopSource::codex, "", "/w"); },
         [](Loop& l) { l.workStartedAt = kNow; }},
        {"dropPullRequest", nothing, [](Loop& l) { C::dropPullRequest(l, kNow); },
         [](Loop& l) { l.promise->pullRequest.reset(); }},
        {"markRunUnopened", [](Loop& l) { l.promise->cloudRun->endedWithout.reset(); },
         [](Loop& l) { C::markRunUnopened(l, kNow); },
         [](Loop& l) {
             // The page decides the outcome. While the run has one, it is removed and the run is
             // marked as ended and stopped.
             l.promise->pushedBranch.reset();
             l.promise->cloudRun->pullRequestPage.reset();
             l.promise->cloudRun->endedWithout = QStringLiteral("UNOPENED");
             l.promise->cloudRun->stoppedAt = kNow;
         }},
        {"markRunUnopenedWithoutPage",
         [](Loop& l) {
             // Without a page the run record must stay untouched and only the pushed branch goes.
             // endedWithout is emptied first so that a wrong write to it would show.
             l.promise->cloudRun->pullRequestPage.reset();
             l.promise->cloudRun->endedWithout.reset();
         },
         [](Loop& l) { C::markRunUnopened(l, kNow); }, [](Loop& l) { l.promise->pushedBranch.reset(); }},
        {"reopenFromLinear", [](Loop& l) { l.status = LoopStatus::done; },
         [](Loop& l) { C::reopenFromLinear(l, kNow); },
         [](Loop& l) {
             // Undoes the closing and the snooze, and drops the due date, the writing mark and the
             // draft texts. doneInLinear is set to the current time and not cleared, and
             // draftEditedAt is not written.
             l.status = LoopStatus::open;
             l.resolution.reset();
             l.closedAt.reset();
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
             l.promise->doneInLinear = kNow;
             l.promise->dueDate.reset();
             l.draft.reset();
             l.originalDraft.reset();
             l.modelDraft.reset();
             l.promise->writingSince.reset();
         }},
        {"clearFilingSince", nothing, [](Loop& l) { C::clearFilingSince(l, kNow); },
         [](Loop& l) { l.promise->filingSince.reset(); }},
        {"bringFixBack", nothing, [](Loop& l) { C::bringFixBack(l, kNow); },
         [](Loop& l) {
             // A new addedAt goes with the end of the snooze. readyAt moves along only if the run
             // had one: the next row empties it first and expects it to stay empty.
             l.addedAt = kNow;
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
             l.promise->cloudRun->readyAt = kNow;
         }},
        {"bringFixBackRunNotReady", [](Loop& l) { l.promise->cloudRun->readyAt.reset(); },
         [](Loop& l) { C::bringFixBack(l, kNow); },
         [](Loop& l) {
             l.addedAt = kNow;
             l.snoozedUntil.reset();
             l.setAsideForThem.reset();
         }},
        {"putDraftIfNoneWithDraft", nothing, [](Loop& l) { C::putDraftIfNone(l, kNow, "Note"); }, nothing},
        {"putDraftIfNone", [](Loop& l) { l.draft.reset(); },
         [](Loop& l) { C::putDraftIfNone(l, kNow, "Note"); },
         [](Loop& l) { l.draft = QStringLiteral("Note"); }},
        {"dropDraft", nothing, [](Loop& l) { C::dropDraft(l, kNow); },
         [](Loop& l) {
             l.draft.reset();
             l.originalDraft.reset();
             l.modelDraft.reset();
             l.draftEditedAt.reset();
         }},
        {"setCloudRunProblem", nothing, [](Loop& l) { C::setCloudRunProblem(l, kNow, "No key"); },
         [](Loop& l) { l.promise->cloudRun->problem = QStringLiteral("No key"); }},
        {"stopCloudRunQuietly", nothing, [](Loop& l) { C::stopCloudRunQuietly(l, kNow); },
         [](Loop& l) {
             // A quiet stop records how the run ended but keeps the pull request and the branch.
             // stopCloudRun does the opposite: it drops both and leaves endedWithout alone.
             l.promise->cloudRun->endedWithout = QStringLiteral("QUIET");
             l.promise->cloudRun->stoppedAt = kNow;
         }},
        {"stopCloudRun", nothing, [](Loop& l) { C::stopCloudRun(l, kNow); },
         [](Loop& l) {
             l.promise->cloudRun->stoppedAt = kNow;
             l.promise->pullRequest.reset();
             l.promise->pushedBranch.reset();
         }},
        {"stopCloudRunWithoutRun", [](Loop& l) { l.promise->cloudRun.reset(); },
         [](Loop& l) { C::stopCloudRun(l, kNow); },
         [](Loop& l) {
             // The pull request and the branch belong to the promise and not to the run, so they
             // are dropped even when there is no run to stamp.
             l.promise->pullRequest.reset();
             l.promise->pushedBranch.reset();
         }},
        {"markConnectorKeptBySend", [](Loop& l) { l.connector->keptBySend.reset(); },
         [](Loop& l) { C::markConnectorKeptBySend(l, kNow); },
         [](Loop& l) { l.connector->keptBySend = true; }},
        {"reopenConnectorItem", [](Loop& l) { l.status = LoopStatus::done; },
         [](Loop& l) { C::reopenConnectorItem(l, kNow); },
         [](Loop& l) {
             l.status = LoopStatus::open;
             l.resolution.reset();
             l.closedAt.reset();
             l.reopenedAt = kNow;
         }},
        {"refreshSlackCardText", nothing,
         [](Loop& l) { C::refreshSlackCardText(l, kNow, "1712345678.000001", "New words"); },
         [](Loop& l) {
             // The message id in the call equals the one on the fixture's card, so both texts are
             // replaced. The next row differs in the last digit and must change nothing.
             l.title = QStringLiteral("New words");
             l.preview = QStringLiteral("New words");
         }},
        {"refreshSlackCardTextOtherMessage", nothing,
         [](Loop& l) { C::refreshSlackCardText(l, kNow, "1712345678.000002", "New words"); }, nothing},
        {"nameSlackCardPlace", nothing,
         [](Loop& l) {
             // The place comes from the reference passed in, not from the entry's own one, and
             // that reference is only read: the other table test checks that no Slack record
             // appears on the entry.
             SlackRef slack;
             slack.place = QStringLiteral("#general");
             C::nameSlackCardPlace(l, kNow, slack);
         },
         [](Loop& l) { l.title = QStringLiteral("A message in #general"); }},
        {"markReminderCame", nothing, [](Loop& l) { C::markReminderCame(l, kNow, "slack"); },
         [](Loop& l) {
             l.reminder->cameAt = kNow;
             l.addedAt = kNow;
             l.reminder->via = QStringLiteral("slack");
             l.rank = 3.5;
         }},
    };
    return cases;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ChangeCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class LoopChange : public ::testing::TestWithParam<ChangeCase> {};

// Applied to the full entry, each change writes exactly the fields its row
// names, with the values it names.
TEST_P(LoopChange, WritesExactlyItsFields) {
    const ChangeCase& c = GetParam();
    // The order matters: prepare runs before the entry is copied, so the expected and the changed
    // entry share one start and differ only by what writes and apply do.
    Loop before = test::fullLoop(1);
    c.prepare(before);
    Loop expected = before;
    c.writes(expected);
    Loop after = before;
    c.apply(after);
    // Compared as a plain truth value so that the message can name the differing keys. The
    // streamed part is evaluated on failure only, so passing rows skip the JSON encoding.
    EXPECT_TRUE(after == expected) << "differs in: " << differingKeys(after, expected).toStdString();
}

// Applied to an entry with no reference records, no change creates one: the
// parts inside them write nothing, and nothing else breaks.
TEST_P(LoopChange, NeverCreatesAReferenceRecord) {
    // prepare is left out on purpose, because many rows reach into optional parts that do not
    // exist here. The test looks only at those parts; other fields may change.
    Loop l = test::requiredOnlyLoop();
    GetParam().apply(l);
    EXPECT_FALSE(l.promise.has_value());
    EXPECT_FALSE(l.connector.has_value());
    EXPECT_FALSE(l.slack.has_value());
    EXPECT_FALSE(l.recap.has_value());
    EXPECT_FALSE(l.reminder.has_value());
    EXPECT_FALSE(l.agent.has_value());
    EXPECT_FALSE(l.agentDraft.has_value());
    EXPECT_FALSE(l.steps.has_value());
}

// Uses the row's name in place of a number, so a failure or a test filter points at the change
// itself.
INSTANTIATE_TEST_SUITE_P(All, LoopChange, ::testing::ValuesIn(changeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit stamp over two edits by hand: the first keeps the model's draft,
// the second leaves it and moves the edit time.
TEST(LoopChanges, EditStampKeepsTheFirstOriginal) {
    // The model's draft has no edit time, so the edit at kNow + 10 saves "Model words" as the
    // original. The edit at kNow + 20 finds a time already set and must not save "Mine" over it.
    Loop l = test::requiredOnlyLoop();
    C::putModelDraft(l, kNow, "Model words", std::nullopt, std::nullopt, {});
    C::editDraftByHand(l, kNow + 10, "Mine");
    C::editDraftByHand(l, kNow + 20, "Mine again");
    EXPECT_EQ(l.originalDraft, QStringLiteral("Model words"));
    EXPECT_EQ(l.draftEditedAt, kNow + 20);
    EXPECT_EQ(l.draft, QStringLiteral("Mine again"));

    // A first edit of a loop without a draft keeps no original.
    Loop bare = test::requiredOnlyLoop();
    // Dropping a recipient counts as a first edit, yet there is no draft to copy. The edit time is
    // still stamped, and the list is created with this one address.
    C::toggleDroppedRecipient(bare, kNow, "a@example.com", false);
    EXPECT_FALSE(bare.originalDraft.has_value());
    EXPECT_EQ(bare.draftEditedAt, kNow);
    EXPECT_EQ(bare.droppedRecipients, TextList{QStringLiteral("a@example.com")});
}

// Title and preview cuts count user-perceived characters and never split one.
TEST(LoopChanges, TextCut) {
    // Three emoji held together by two joiners: eight UTF-16 units that count as one. A cut by
    // string length would go wrong here, as 140 of them take up 1120 units.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // one character
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");                         // one character
    const QString accented = QStringLiteral("e\u0301");                                  // one character
    const QString a139(139, u'a');
    const QString a140(140, u'a');
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* what;
        QString text;
        QString title;
    };
    // The limit is 140 characters, and the ellipsis comes on top of it. White space at the cut is
    // removed first: 139 letters plus " bc" is cut after the space, which then goes, leaving the
    // 139 letters and the ellipsis. A line within the limit keeps its spaces.
    const Case cases[] = {
        {"first line empty", QStringLiteral("\n\nSecond line\nthird"), QStringLiteral("Second line")},
        {"no non-empty line", QStringLiteral("\n\n"), QStringLiteral("\n\n")},
        {"empty", QString(), QString()},
        {"exactly 140", a140 + QStringLiteral("\nmore"), a140},
        {"141 cut", a140 + u'b', a140 + ellipsis},
        {"cut then trimmed", a139 + QStringLiteral(" bc"), a139 + ellipsis},
        {"emoji is the 140th character", a139 + family + u'b', a139 + family + ellipsis},
        {"emoji is the 141st character", a140 + family, a140 + ellipsis},
        {"140 emoji kept whole", family.repeated(140), family.repeated(140)},
        {"141 emoji", family.repeated(141), family.repeated(140) + ellipsis},
        {"flags and marks", (flag + accented).repeated(71), (flag + accented).repeated(70) + ellipsis},
        {"short line kept as is", QStringLiteral("  Hi there  \nsecond"), QStringLiteral("  Hi there  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(C::titleFromText(c.text), c.title);
    }

    // Previews follow the same rule with a limit of 3000: 2999 letters and one emoji fit exactly.
    // One more line break makes 3001 and forces a cut. In the last check the cut falls just after
    // the first line break, which is trimmed away before the ellipsis.
    const QString p3000 = QString(2999, u'x') + family;
    EXPECT_EQ(C::previewFromText(p3000), p3000);
    EXPECT_EQ(C::previewFromText(p3000 + u'\n'), QString(2999, u'x') + family + ellipsis);
    EXPECT_EQ(C::previewFromText(QString(2999, u'x') + QStringLiteral("\n\ny")),
              QString(2999, u'x') + ellipsis);
}

TEST(LoopChanges, ReporterKey) {
    // The same reporter gains one reference after another, and each new one takes over the key.
    // This pins the order of choice: mail thread, then Slack, then name and time.
    FixReporter r;
    r.name = QStringLiteral("Ana");
    r.reportedAt = Timestamp::fromUnixSeconds(1700000000);
    EXPECT_EQ(C::reporterKey(r), QStringLiteral("Ana:1700000000.0"));
    r.reportedAt = Timestamp::fromUnixSeconds(1700000000.25);
    EXPECT_EQ(C::reporterKey(r), QStringLiteral("Ana:1700000000.25"));

    SlackRef slack;
    slack.channel = QStringLiteral("C1");
    slack.ts = QStringLiteral("1700000000.000200");
    r.slack = slack;
    EXPECT_EQ(C::reporterKey(r), QStringLiteral("slack:C1:1700000000.000200"));
    // The reply thread wins over the message's own id, so the key changes although the message is
    // still the same.
    r.slack->replyThread = QStringLiteral("1699999999.000100");
    EXPECT_EQ(C::reporterKey(r), QStringLiteral("slack:C1:1699999999.000100"));

    FixThread thread;
    thread.threadId = QStringLiteral("18c2f");
    // The Slack reference is still set here, which shows that the mail thread goes first.
    r.gmail = thread;
    EXPECT_EQ(C::reporterKey(r), QStringLiteral("gmail:18c2f"));
}

// The shortest decimal form that reads back exactly, always with a fraction.
TEST(LoopChanges, ShortestNumberText) {
    struct Case {
        double value;
        const char* text;
    };
    // The rows mark where the notation changes: 0.0001 is still plain while 0.00001 has an
    // exponent, and 1e16 is plain while 2 to the 55th is not. Exponents have at least two digits.
    // Reporter keys contain this text, so a change of format would change the keys.
    const Case cases[] = {
        {1700000000, "1700000000.0"},
        {1700000000.123456, "1700000000.123456"},
        {0.1, "0.1"},
        {100, "100.0"},
        {-1.5, "-1.5"},
        {0, "0.0"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {1e16, "10000000000000000.0"},
        {0x1p55, "3.602879701896397e+16"},
        {1e300, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(C::shortestNumberText(c.value), QString::fromLatin1(c.text));
        if (c.value != 0) {
            // Compared exactly and without a tolerance, since the text must read back as the very
            // same number.
            EXPECT_EQ(C::shortestNumberText(c.value).toDouble(), c.value);
        }
    }
}

// Through the model: each named change goes through changeLoop once.
class LoopChangesInModel : public ::testing::Test {
  protected:
    void SetUp() override {
        // Pins the model's clock, because the changes made through the model take no time
        // argument.
        coreState(model).exactNow = kNow;
        Loop l = test::requiredOnlyLoop();
        l.id = QStringLiteral("a");
        // The promise is the one optional part added, so promise changes have something to write
        // while the entry still has no Slack record.
        l.promise = test::fullLoop(1).promise;
        coreState(model).setLoops({l});
        // Reset after the list is filled, so that a true seen later in a test comes from the
        // change under test and not from this setup.
        coreState(model).saveScheduled = false;
    }
    // Declaration order matters: the world is built first because the model takes its environment,
    // and members are destroyed in reverse, so the world outlives the model.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_F(LoopChangesInModel, UnknownIdChangesNothingAndSchedulesNoSave) {
    // A full copy, so the last check covers the whole list and not just the fields these four
    // changes would write. The spy starts after SetUp and therefore does not count the filling of
    // the list.
    const std::vector<Loop> before = coreState(model).loops();
    QSignalSpy notices(&coreState(model), &CoreState::loopsChanged);
    list::startSendCountdown(model, QStringLiteral("b"));
    list::markWritingStarted(model, QStringLiteral("b"));
    list::editDraftByHand(model, QStringLiteral("b"), QStringLiteral("Hi"));
    list::chooseDraftRecipient(model, QStringLiteral("b"), 0, true, choice());
    EXPECT_EQ(notices.count(), 0);
    EXPECT_FALSE(coreState(model).saveScheduled);
    EXPECT_TRUE(coreState(model).loops() == before);
}

TEST_F(LoopChangesInModel, ChangeNotifiesOnceAndSchedulesASave) {
    QSignalSpy notices(&coreState(model), &CoreState::loopsChanged);
    list::startSendCountdown(model, QStringLiteral("a"));
    EXPECT_EQ(notices.count(), 1);
    EXPECT_TRUE(coreState(model).saveScheduled);
    EXPECT_EQ(coreState(model).loops()[0].status, LoopStatus::sending);
    EXPECT_EQ(coreState(model).loops()[0].sendAt, kNow + 8);

    // A change whose record part finds nothing to write still goes through
    // the after-change work.
    list::refreshSlackCardText(model, QStringLiteral("a"), QStringLiteral("1.2"), QStringLiteral("New"));
    // The entry has no Slack record, so no message id can match and the title stays. The count
    // still goes from 1 to 2, which shows that notices follow the call and not an actual
    // difference.
    EXPECT_EQ(notices.count(), 2);
    EXPECT_EQ(coreState(model).loops()[0].title, test::requiredOnlyLoop().title);
}

TEST_F(LoopChangesInModel, SendStartsByTheSystemClock) {
    // The send start is the exception to the pinned clock: it must lie between two readings of the
    // system time taken around the call, and not equal kNow.
    const Timestamp before = Timestamp::now();
    list::markSendStarted(model, QStringLiteral("a"));
    const Timestamp after = Timestamp::now();
    const std::optional<Timestamp> started = coreState(model).loops()[0].sendStartedAt;
    // Stops the test here if the time is missing, because the next lines dereference it.
    ASSERT_TRUE(started);
    EXPECT_GE(*started, before);
    EXPECT_LE(*started, after);
}

TEST_F(LoopChangesInModel, ChangesReadTheModelClock) {
    // Moved after SetUp so that the stamp can only match if the clock is read at the time of the
    // change: 800000060.5 and not the earlier kNow.
    coreState(model).exactNow = kNow + 60;
    list::markWritingStarted(model, QStringLiteral("a"));
    EXPECT_EQ(coreState(model).loops()[0].promise->writingSince, kNow + 60);
}

} // namespace
