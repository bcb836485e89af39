// Sending the reply of a mail card: from this computer under the service's
// claim, or by the service when it sends for the card's mailbox alone.

#include "sending/GmailReply.h"

#include "foundation/APIError.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/SendReport.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "model/records/FirstName.h"
#include "model/ProblemTexts.h"
#include "sending/PerformSend.h"
#include "sending/RecipientLines.h"
#include "sending/SendFailure.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/SendReports.h"
#include "sending/SentCheck.h"
#include "sending/ServerSend.h"
#include "sending/UnsureSend.h"
#include "triage/PickedSlot.h"
#include "triage/PickedTime.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using ServerSend = BrenvixServer::ServerSend;

ErrorSource sendingProblem() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

// The time a reply agrees to, for which the notice after the send offers an
// invitation: the slot the card's message proposes, when the draft names its
// day. None for other kinds and for a card whose booking already waits.
std::optional<DateInterval> replyInviteSlot(const AppModel& model, const Loop& card) {
    if (card.kind != Loop::Kind::reply || dayState(model).bookingAt().contains(card.id)) return std::nullopt;
    const std::optional<DateInterval> slot = day::pickedSlot(model, card);
    if (!slot || !day::textNamesSlotDay(*slot, card.draft.value_or(QString()), Calendar::current()))
        return std::nullopt;
    return slot;
}

// What a sent reply leaves behind: a follow-up's parked copy goes, the card
// closes with `line` (answered for a reply, no outcome otherwise, or none
// at all when `answered` is false), the draft edit and the activity are
// recorded from the card as sent, and the notice offers the invitation for
// a time the reply agreed to that is still ahead.
void closeSentReply(AppModel& model, Loop card, const QString& draft, const QString& line, bool answered,
                    const std::optional<DateInterval>& inviteSlot) {
    if (card.kind == Loop::Kind::followUp) dropDeferredIncoming(model, card.id);
    const bool reply = card.kind == Loop::Kind::reply;
    closeLoop(model, card.id, line, false, true,
              answered && reply ? std::optional(Interaction::Outcome::answered) : std::nullopt);
    card.draft = draft;
    (void)ai::rememberDraftEdit(model, card);
    (void)data::recordActivity(model, reply ? Activity::Kind::replied : Activity::Kind::nudged, card);
    const Timestamp now = coreState(model).exactNow;
    if (inviteSlot && inviteSlot->start > now && toastVisible(model, now))
        coreState(model).mutateToast([&](std::optional<Toast>& toast) {
            toast->offer = ToastOffer::sendInvite(card.id, *inviteSlot);
        });
    sending::markSendingHealthy(model);
}

// A send from this computer that surely did not go: the claim is released
// and the card goes back on the list, marked failed with `detail`.
void replyNotSent(AppModel& model, const Loop& card, const std::optional<QString>& detail) {
    sending::endHeldClaim(model, card.id, SendReport::Step::release);
    releaseLoopState(model, card.id);
    if (hasLoop(model, card.id))
        sending::sendFailed(model, card.id, sending::didntSendMessage(card.counterpart, detail));
}

} // namespace

QCoro::Task<> sending::sendGmailReply(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const GoogleAccount* found = googleAccountOf(sourcesState(model).googleAccounts(), card);
    if (!card.gmail || !found || !found->email || !card.hasDraft()) {
        sending::sendFoundNoWay(model, card);
        co_return;
    }
    const GoogleAccount account = *found;
    const QString draft = *card.draft;
    const auto mail = sending::gmailReplyMail(model, card, account, draft);
    if (!mail) {
        releaseLoopState(model, card.id);
        sending::sendFailed(model, card.id, sending::didntSendMessage(card.counterpart, refusalText(mail.error())));
        co_return;
    }

    const std::optional<DateInterval> inviteSlot = replyInviteSlot(model, card);
    const ClaimOutcome claim = co_await sending::claimSend(model, card, mail->rfcMessageId, account);
    if (!self || !co_await sending::actOnClaimOutcome(model, card, claim, ClaimChannel::gmail) || !self)
        co_return;
    // A claim that runs out before the message leaves sends nothing: the
    // send asks it before every attempt.
    const auto sent = co_await sending::sendCheckingSent(model, card, mail->raw, card.gmail->threadId,
                                                         mail->rfcMessageId, account, std::nullopt);
    if (!self)
        co_return;
    if (sent) {
        syncState(model).sentByBrenvix.insert(sent->id);
        sending::endHeldClaim(model, card.id, SendReport::Step::sent, sent->id);
        closeSentReply(model, card, draft, sending::sentConfirmation(card, model), true, inviteSlot);
        co_return;
    }
    const SendCheckError& error = sent.error();
    if (std::holds_alternative<SendUnderWay>(error))
        co_return;
    if (!isUnsureSendError(error)) {
        replyNotSent(model, card, describeGoogleError(std::get<RequestError>(error)));
        co_return;
    }
    if (std::holds_alternative<CantCheckSent>(error)) {
        // An earlier attempt may have gone and Sent can't be read: nothing
        // went this time.
        sending::endHeldClaim(model, card.id, SendReport::Step::release);
        sending::sendFailureMessage(model, card.id,
                                    firstName(card.counterpart, card.counterpartEmail.value_or(QString())), error);
        co_return;
    }
    // It may have gone.
    sending::recordClaimMayHaveGone(model, card.id, mail->rfcMessageId, coreState(model).exactNow);
    sending::endHeldClaim(model, card.id, SendReport::Step::unconfirmed, std::nullopt, mail->rfcMessageId);
    sending::sendUnconfirmed(model, card.id, std::nullopt);
}

QCoro::Task<> sending::sendGmailReplyThroughService(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const QString draft = card.draft.value_or(QString());
    const std::optional<DateInterval> inviteSlot = replyInviteSlot(model, card);
    const BrenvixServer::Result<ServerSend> answer = co_await sending::sendThroughService(model, card, draft);
    if (!self)
        co_return;
    if (!answer) {
        if (!errorMeansNotSent(answer.error())) {
            // The service may have sent it: the user checks before sending
            // again (the service answers "already sent" to a second send).
            sending::sendUnconfirmed(model, card.id, mayHaveGoneMessage(card, false, false));
            co_return;
        }
        releaseLoopState(model, card.id);
        if (hasLoop(model, card.id))
            recordProblem(model, didntSendMessage(card.counterpart, describeGoogleError(answer.error())),
                          sendingProblem());
        co_return;
    }
    if (const ServerSend::Sent* sent = answer->get<ServerSend::Sent>()) {
        syncState(model).sentByBrenvix.insert(sent->id);
        closeSentReply(model, card, draft, sent->resolution, false, inviteSlot);
        co_return;
    }
    if (answer->is<ServerSend::AlreadySent>()) {
        closeLoop(model, card.id, sending::sentConfirmation(card, model), false, true);
        sending::markSendingHealthy(model);
        co_return;
    }
    if (answer->is<ServerSend::MacSends>()) {
        const Loop* now = findLoop(model, card.id);
        co_await sending::sendGmailReply(model, now ? *now : card);
        co_return;
    }
    sending::handleServerSend(model, card.id, *answer);
}

} // namespace brx
