// A hand-off forwarded in the item's Gmail thread.

#include "sending/HandOffChannels.h"
#include "sending/HandOffs.h"

#include "foundation/APIError.h"
#include "google/MIME.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include "sending/GmailReply.h"
#include "sending/SentCheck.h"
#include "sending/ServerSend.h"
#include "sending/UnsureSend.h"
#include "trackers/FixNoteProblem.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using Outcome = sending::HandOffDelivery::Outcome;

// The last field marks the Slack road, so it is false on every result made in this file. Without a
// detail the failure is settled with no reason given.
sending::HandOffDelivery failed(const std::optional<QString>& detail) {
    return sending::HandOffDelivery{Outcome::failed, detail, false};
}

sending::HandOffDelivery noGoogleAccount() {
    return failed(trackers::describe(trackers::FixNoteProblem::noGoogleAccount) + QLatin1Char('.'));
}

} // namespace

QString sending::handOffSendKey(const Person& person) {
    return QStringLiteral("handoff:") + lowercased(person.email.value_or(QString()));
}

// The card and the note are taken by value, because the caller's own may be gone by the time the
// wait below ends.
QCoro::Task<sending::HandOffDelivery> sending::forwardHandOffByGmail(AppModel& model, Loop card, HandOffNote note) {
    const ModelPointer self(&model);
    const GoogleAccount* found =
        card.gmail ? googleAccountOf(sourcesState(model).googleAccounts(), card) : nullptr;
    if (!found || !found->email || !note.person.email)
        co_return noGoogleAccount();
    // Copied out of the account list, which may change while the forward is under way.
    const GoogleAccount account = *found;
    // An account is looked up only for a card with a Gmail part, so the part is there once the
    // check above has passed.
    const GmailRef& gmail = *card.gmail;
    // The chosen writing address counts only while it is still one of the account's aliases,
    // compared exactly; otherwise the forward goes out from the account's own address.
    const QString from = gmail.writeAs && std::ranges::find(account.aliases, *gmail.writeAs) != account.aliases.end() ? *gmail.writeAs : *account.email;
    const QString body = sending::signedBody(model, account, from, note.text) + QStringLiteral("\n\n") +
                         sending::forwardedMessage(card, true);
    // Made once and used twice: it is written into the message and also handed to the Sent check,
    // so both speak of the same mail.
    const QString messageId = MIME::messageID(from);
    // A subject that would break onto a second header line is refused, as
    // every other header is: nothing goes.
    const QString subject = sending::forwardSubject(gmail.subject);
    if (const MIME::Checked<QString> line = MIME::headerValue(subject, QStringLiteral("Subject")); !line)
        co_return failed(line.error().description());
    const MIME::Checked<QString> raw = MIME::replyMessage(from, {*note.person.email}, {}, {}, subject,
                                                          gmail.rfcMessageId, gmail.references, messageId, body);
    if (!raw)
        co_return failed(raw.error().description());

    // The record of a forward that may have gone is written before it
    // leaves; an earlier one is looked for in Sent first.
    QCoro::Task<std::expected<sending::GuardedSent, sending::SendCheckError>> forwarding =
        sending::sendCheckingSent(model, card, *raw, gmail.threadId, messageId, account,
                                  sending::handOffSendKey(note.person));
    const std::expected<sending::GuardedSent, sending::SendCheckError> sent = co_await std::move(forwarding);
    // The model may have gone during the wait, so this comes before anything below touches it.
    if (!self)
        co_return failed(std::nullopt);
    if (sent) {
        syncState(model).sentByBrenvix.insert(sent->id);
        co_return sending::HandOffDelivery{Outcome::handed, std::nullopt, false};
    }
    // The order of the tests matters: the two cases that hold no request error are taken out
    // first, and what isUnsureSendError turns down must then be a RequestError, or std::get would
    // throw.
    const sending::SendCheckError& error = sent.error();
    if (std::holds_alternative<sending::SendUnderWay>(error))
        co_return sending::HandOffDelivery{Outcome::underWay, std::nullopt, false};
    if (std::holds_alternative<CantCheckSent>(error))
        co_return sending::HandOffDelivery{Outcome::cantCheck, std::nullopt, false};
    if (!sending::isUnsureSendError(error))
        co_return failed(describeGoogleError(std::get<RequestError>(error)));
    co_return sending::HandOffDelivery{Outcome::unsure, std::nullopt, false};
}

} // namespace brx
