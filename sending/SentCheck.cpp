#include "sending/SentCheck.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/records/Interaction.h"
#include "model/records/MayHaveGone.h"

#include "foundation/HttpClient.h"
#include "google/GmailClient.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/ServerSend.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Marks a card's guarded send as under way for as long as it lives.
class SendUnderWayMark {
public:
    SendUnderWayMark(AppModel& model, QString cardId) : model_(&model), cardId_(std::move(cardId)) {
        guardedSendsUnderWay(model).insert(cardId_);
    }
    ~SendUnderWayMark() {
        if (model_) guardedSendsUnderWay(*model_).erase(cardId_);
    }
    SendUnderWayMark(const SendUnderWayMark&) = delete;
    SendUnderWayMark& operator=(const SendUnderWayMark&) = delete;

private:
  ModelPointer model_;
  QString cardId_;
};

// The send of the card (and `what`) has gone: its entries that may have
// gone are settled. The card's own reply (no `what`) settles all of them.
void clearSettledSend(AppModel& model, const QString& cardId, const std::optional<QString>& what) {
    if (what)
        sending::clearGuardedMayHaveGone(model, cardId, *what);
    else
        sending::clearMayHaveGone(model, cardId);
}

} // namespace

QCoro::Task<std::expected<sending::GuardedSent, sending::SendCheckError>>
sending::sendCheckingSent(AppModel& model, const Loop& card, QString raw, std::optional<QString> threadId,
                          QString rfcMessageId, const GoogleAccount& account, std::optional<QString> what,
                          bool keepWhenSent, std::optional<std::vector<EmailAddress>> to) {
    using Result = std::expected<sending::GuardedSent, sending::SendCheckError>;
    // Everything read from the arguments is taken before the first wait.
    const QString cardId = card.id;
    const GoogleAccount sender = account;
    if (guardedSendsUnderWay(model).contains(cardId))
        co_return Result(std::unexpected(sending::SendUnderWay{}));
    const SendUnderWayMark underWay(model, cardId);
    const ModelPointer self(&model);
    const GmailClient gmail(sender.auth, envOf(model).endpoints.gmail);

    // An earlier send of the same thing may have gone: look in Sent first.
    if (std::optional<MayHaveGone> earlier = sending::mayHaveGone(model, cardId, what)) {
        const sending::SentCheck check = co_await sending::sentCheckInGmail(model, *earlier, sender);
        switch (check.outcome) {
        case sending::SentCheck::Outcome::found:
            if (self && !keepWhenSent)
                clearSettledSend(model, cardId, what);
            co_return Result(sending::GuardedSent{{check.messageId.value_or(QString()), std::nullopt},
                                                  std::move(*earlier)});
        case sending::SentCheck::Outcome::cantCheck:
            co_return Result(std::unexpected(CantCheckSent{}));
        case sending::SentCheck::Outcome::notFound:
            break;
        }
        if (!self)
            co_return Result(std::unexpected(CantCheckSent{}));
    }

    // Asked before the send and again before every retry and after every
    // pacing wait: a claim that lapsed meanwhile sends nothing more.
    GmailClient::Proceed claimHeld;
    if (std::optional<std::function<bool()>> stillHeld = sending::claimStillHeld(model, cardId))
        claimHeld = std::move(*stillHeld);
    // Written before the message goes: a send cut off by the app's end is
    // looked for in Sent before the card is sent again after the restart.
    const auto entryNow = [&] {
        MayHaveGone entry = sending::sendEntry(model, cardId, rfcMessageId, what, coreState(model).exactNow);
        entry.to = to;
        return entry;
    };
    sending::recordMayHaveGone(model, entryNow());
    std::expected<GmailClient::Sent, RequestError> sent =
        co_await gmail.send(std::move(raw), std::move(threadId), std::move(claimHeld));
    if (sent) {
        if (self && !keepWhenSent)
            clearSettledSend(model, cardId, what);
        co_return Result(sending::GuardedSent{std::move(*sent), std::nullopt});
    }
    if (errorMeansNotSent(sent.error())) {
        if (self)
            sending::clearSendMayHaveGone(model, cardId, what);
        co_return Result(std::unexpected(std::move(sent.error())));
    }

    // It may have gone (no answer, a 408 or a 5xx, or an answer that can't
    // be read, as a 200 that is not JSON): look for the message itself.
    // A Message-ID that is no plain one goes into no search: not found.
    const std::optional<QString> term = gmailMessageIDTerm(rfcMessageId);
    std::expected<std::vector<GmailClient::MessageRef>, RequestError> listed;
    if (term) {
        const QString query = QStringLiteral("in:sent rfc822msgid:") + *term;
        listed = co_await gmail.listMessages(query, 1);
    }
    if (listed && !listed->empty()) {
        if (self && !keepWhenSent)
            clearSettledSend(model, cardId, what);
        const GmailClient::MessageRef& found = listed->front();
        co_return Result(sending::GuardedSent{{found.id, found.threadId}, std::nullopt});
    }
    if (self)
        sending::recordMayHaveGone(model, entryNow());
    co_return Result(std::unexpected(GmailClient::SendUnconfirmed{}));
}

void sending::sendFailureMessage(AppModel& model, const QString& cardId, const QString& firstName,
                                 const sending::SendCheckError& error) {
    const QString headline = firstName.isEmpty() ? QStringLiteral("Didn't send.")
                                                 : QStringLiteral("Didn't send to ") + firstName + QLatin1Char('.');
    const QString sentence =
        std::holds_alternative<CantCheckSent>(error)
            ? tryAgainMessage(headline, QStringLiteral("It may have gone already, and Gmail's Sent couldn't be read "
                                                       "to check."))
            : sending::mayHaveGoneMessage(firstName, false, false);
    sending::sendUnconfirmed(model, cardId, sentence);
}

} // namespace brx
