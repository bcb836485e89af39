#pragma once

#include "foundation/APIError.h"
#include "google/GmailClient.h"
#include "model/EmailAddress.h"
#include "model/records/GoogleAccount.h"
#include "model/Loop.h"
#include "model/Problems.h"
#include "model/records/MayHaveGone.h"
#include "sending/SendReports.h"
#include "model/records/SendReportsFile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>
#include <variant>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// A guarded send of a card while another guarded send of that card is still
// under way: refused at once, nothing is sent. The send under way settles the
// card; the caller leaves it alone.
struct SendUnderWay {
    friend bool operator==(const SendUnderWay&, const SendUnderWay&) = default;
};
// Why a guarded send failed: the request's own error (a definite refusal,
// passed on unchanged), a send that may have gone, an earlier send that Sent
// could not be read to check, or a send of the same card under way.
using SendCheckError = std::variant<RequestError, GmailClient::SendUnconfirmed, CantCheckSent, SendUnderWay>;

// The message a guarded send settled on: this send's, or an earlier send's
// found in Sent, whose record (`earlier`) says whom that one went to.
struct GuardedSent : GmailClient::Sent {
    std::optional<MayHaveGone> earlier;
};

// Sends `raw` (in the thread `threadId` when given) from `account` for the
// card, unless an earlier send of the same card and `what` may have gone and
// Sent shows it did (that message is the result, with no thread id) or Sent
// cannot be read (CantCheckSent). The send is recorded as one that may have
// gone before the message leaves (so that a send cut off by the app's end is
// looked for after the restart), and the record goes again once the message
// surely went or surely did not. A failure that says nothing went
// (errorMeansNotSent) is passed on unchanged, its record cleared; after any
// other the message is looked for in Sent by `rfcMessageId`: not found, the
// send is recorded as one that may have gone and fails with SendUnconfirmed.
// While this computer holds a claim on the card,
// the claim is asked again before every attempt of the send (retries and
// pacing waits included): once it no longer holds, nothing more is sent and
// the send fails with `outOfTime`. One guarded send per card at a time.
// With `keepWhenSent` the record stays after the message surely went: the
// caller clears it once it has saved that the message went. `to`, when
// given, goes into the record: whom this message is for, should a later
// send find it in Sent after the recipients changed.
QCoro::Task<std::expected<GuardedSent, SendCheckError>>
sendCheckingSent(AppModel& model, const Loop& card, QString raw, std::optional<QString> threadId,
                 QString rfcMessageId, const GoogleAccount& account, std::optional<QString> what,
                 bool keepWhenSent = false, std::optional<std::vector<EmailAddress>> to = std::nullopt);
// The failure sentence of an unconfirmed or unchecked send to `firstName`
// (may be empty): the card is marked unsure with it (sendUnconfirmed).
void sendFailureMessage(AppModel& model, const QString& cardId, const QString& firstName,
                        const SendCheckError& error);

// What Sent says of an earlier send: `found` with the message's id, not
// found (also when the entry has no Message-ID), or Sent could not be read.
struct SentCheck {
    enum class Outcome { found, notFound, cantCheck };
    Outcome outcome = Outcome::notFound;
    std::optional<QString> messageId;
};
// Looks in the Sent folder of `account` for the entry's message.
QCoro::Task<SentCheck> sentCheckInGmail(AppModel& model, MayHaveGone entry, const GoogleAccount& account);

} // namespace brx::sending
