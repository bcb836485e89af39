/*
 * Mails the drafted other times first, then writes the chosen answer on the event, and last closes
 * the card. Whatever stops the mail ends the run early, so the answer is attempted only after a
 * send that succeeded. Once the mail has gone the card closes even if the answer fails, and that
 * failure is recorded as a problem of its own. The model may go away during either wait, so `self`
 * is tested after each co_await before the model is used again.
 */
#include "day/SendOtherTimes.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "google/CalendarClient.h"
#include "google/MIME.h"
#include "model/Activity.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SyncState.h"
#include "model/records/FirstName.h"
#include "sending/GmailReply.h"
#include "sending/PerformSend.h"
#include "sending/ProposalAccount.h"
#include "sending/SendFailure.h"
#include "sending/SentCheck.h"
#include "sending/UnsureSend.h"
#include "triage/InvitationAnswer.h"
#include "triage/Invitations.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

ErrorSource otherTimesProblem() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

} // namespace

QCoro::Task<> day::sendOtherTimes(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const QString first = firstName(card.counterpart);
    const std::optional<GoogleAccount> account = inviteAccount(model, card);
    // The code below dereferences the proposal, draft, address and account email without asking
    // again, so a new use of an optional field needs its test here.
    if (!card.proposal || !card.hasDraft() || !card.counterpartEmail || card.counterpartEmail->isEmpty() ||
        !account || !account->email) {
        releaseLoopState(model, card.id);
        recordProblem(model,
                      sending::didntSendMessage(card.counterpart,
                                                QStringLiteral("Connect the Google account this invitation "
                                                               "came to, to send this email.")),
                      otherTimesProblem());
        co_return;
    }
    // A definite failure: the card goes back to open, told only while listed.
    const auto notSent = [&](const std::optional<QString>& detail) {
        releaseLoopState(model, card.id);
        if (hasLoop(model, card.id))
            recordProblem(model, sending::didntSendMessage(card.counterpart, detail), otherTimesProblem());
    };

    const QString from = *account->email;
    const QString body = sending::signedBody(model, *account, from, *card.draft);
    // Made before the send because the same id goes into the mail and to sendCheckingSent.
    const QString rfcMessageId = MIME::messageID(from);
    // The subject is made one line (control characters become blanks) as it
    // is written, so a title with a line break still sends.
    const MIME::Checked<QString> raw =
        MIME::newMessage(from, {*card.counterpartEmail},
                         QStringLiteral("Another time for ") + card.title + QLatin1Char('?'), rfcMessageId, body);
    // Nothing has been handed to the network yet, so this counts as a definite failure.
    if (!raw) {
        notSent(raw.error().description());
        co_return;
    }
    // The key holds the kind of send and the recipient but not the body, so an edited draft to the
    // same address gets the same key.
    const QString what = unsureSendKey(QStringLiteral("otherTimes"), {*card.counterpartEmail});
    const auto sent = co_await sending::sendCheckingSent(model, card, *raw, std::nullopt, rfcMessageId, *account, what);
    if (!self)
        co_return;
    if (!sent) {
        const sending::SendCheckError& error = sent.error();
        // Leaves the card's state as it is and records nothing.
        if (std::holds_alternative<sending::SendUnderWay>(error))
            co_return;
        // Only a send that surely did not go puts the card back as not sent.
        if (!sending::isUnsureSendError(error)) {
            // By now the other kinds of error are ruled out. std::get throws on any other
            // alternative, so a new kind of definite error must be handled before this line.
            notSent(describeGoogleError(std::get<RequestError>(error)));
            co_return;
        }
        sending::sendFailureMessage(model, card.id, first, error);
        co_return;
    }

    // Noted before the wait for the calendar, so the id is already there while the answer is under
    // way.
    syncState(model).sentByBrenvix.insert(sent->id);
    // Without a readable first name the line reads "Sent other times".
    QString resolution = first.isEmpty() ? QStringLiteral("Sent other times")
                                         : QStringLiteral("Sent ") + first + QStringLiteral(" other times");
    // Stays true when there is no answer to write, so a mail alone also marks sending healthy.
    bool answerWent = true;
    const std::optional<triage::InviteParts> parts = triage::inviteParts(card.id);
    if (card.proposal->answer && parts) {
        const RSVP answer = *card.proposal->answer;
        const auto answered = co_await calendarClient(model, *account)->respond(parts->eventId, answer);
        if (!self)
            co_return;
        if (answered) {
            // With the first name Ann this reads "Sent Ann other times, and declined"; an answer
            // other than declined reads as maybe.
            resolution += answer == RSVP::declined ? QStringLiteral(", and declined") : QStringLiteral(", and said maybe");
        } else {
            answerWent = false;
            recordProblem(
                model,
                triage::inviteAnswerProblemText(answered.error().error, answered.error().mayHaveArrived),
                otherTimesProblem());
        }
    }
    // Comes after the answer because the resolution text depends on how that went.
    closeLoop(model, card.id, resolution, false, true);
    (void)data::recordActivity(model, Activity::Kind::replied, card, body);
    // A failed answer stays on show.
    if (answerWent)
        sending::markSendingHealthy(model);
}

} // namespace brx
