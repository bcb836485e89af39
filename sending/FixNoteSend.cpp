/*
 * Sends one note to the reporter of a fix card, by mail or on Slack, and turns the different
 * endings of both channels into one result. sendFixNote picks the channel; mailNote and slackNote
 * gather the account or token, build the text and hand it to the guarded senders. Both give those
 * senders a "fix:" key, under which the note's send record is kept.
 */
#include "sending/FixNoteSend.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/MIME.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "sending/GmailReply.h"
#include "sending/SendFailure.h"
#include "sending/SlackPostOnce.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

using Result = std::expected<void, sending::FixNoteError>;

// The account a mail note goes from: the thread's own, else the first.
const GoogleAccount* noteAccount(const AppModel& model, const FixThread& thread) {
    // The result points into the model's account list and is null when that list is empty. The
    // first account may lack an address, which mailNote checks.
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    if (thread.account)
        for (const GoogleAccount& account : accounts)
            if (account.email && *account.email == *thread.account)
                return &account;
    return accounts.empty() ? nullptr : &accounts.front();
}

// The parameters are taken by value so that they live in the coroutine across the wait; `thread`
// refers into its own `reporter`.
QCoro::Task<Result> mailNote(AppModel& model, Loop card, QString note, FixReporter reporter) {
    const FixThread& thread = *reporter.gmail;
    const GoogleAccount* found = noteAccount(model, thread);
    if (!reporter.email || !found || !found->email)
        co_return std::unexpected(trackers::FixNoteProblem::noGoogleAccount);
    // Copied because the list `found` points into may change during the wait.
    const GoogleAccount account = *found;
    const QString from = *account.email;
    const QString body = sending::signedBody(model, account, from, note);
    const QString messageID = MIME::messageID(from);
    // "RE: Login" stays as it is, "Login" becomes "Re: Login".
    const QString subject = thread.subject.startsWith(QLatin1String("re:"), Qt::CaseInsensitive)
                                ? thread.subject
                                : QStringLiteral("Re: ") + thread.subject;
    const TextList to{*reporter.email};
    // A thread of an account not connected here gets a new mail.
    const bool newMail = thread.account && *thread.account != from;
    // With the thread's account B not connected and A the first account, the mail goes from A as a
    // new message, with no thread headers and no thread id. A thread that names no account is
    // answered as a reply from A.
    const MIME::Checked<QString> raw =
        newMail ? MIME::newMessage(from, to, subject, messageID, body)
                : MIME::replyMessage(from, to, {}, {}, subject, thread.inReplyTo, thread.references, messageID, body);
    if (!raw)
        co_return std::unexpected(raw.error());
    // The model may be gone when the wait ends, so it is asked for before the sent id is recorded.
    // The note counts as sent either way.
    const ModelPointer self(&model);
    // Made before the wait: GCC destroys a temporary of a conditional
    // expression inside a co_await twice.
    std::optional<QString> threadId;
    if (!newMail)
        threadId = thread.threadId;
    const std::optional<QString> key = sending::fixNoteMailKey(*reporter.email);
    auto sent = co_await sending::sendCheckingSent(model, card, *raw, threadId, messageID, account, key);
    if (!sent)
        co_return std::unexpected(sent.error());
    if (self && !sent->id.isEmpty()) syncState(model).sentByBrenvix.insert(sent->id);
    co_return Result();
}

// Checks for a token before anything is built, so a missing or empty one ends with noSlack and no
// post is tried.
QCoro::Task<Result> slackNote(AppModel& model, Loop card, QString note, FixReporter reporter) {
    const std::optional<QString> token = secret(model, QString(Keychain::slackUserToken));
    if (!token || token->isEmpty())
        co_return std::unexpected(trackers::FixNoteProblem::noSlack);
    const SlackRef slack = *reporter.slack;
    const QString text =
        slack.mention && !slack.mention->isEmpty() ? sending::slackMentionText(*slack.mention, note) : note;
    const sending::SlackPost post{card.id, sending::fixNoteSlackKey(reporter), *token, slack.channel,
                                  slack.replyThread, text};
    const sending::SlackPostOutcome posted = co_await sending::postToSlackOnce(model, post);
    using Kind = sending::SlackPostOutcome::Kind;
    // Each outcome becomes the same error type a mail gives, so the caller need not know the
    // channel. A refused post must carry its error, which is read here without a check.
    switch (posted.kind) {
    case Kind::posted:
        co_return Result();
    case Kind::refused:
        co_return std::unexpected(sending::SendCheckError(*posted.error));
    case Kind::cantCheck:
        co_return std::unexpected(sending::SendCheckError(CantCheckSent{}));
    case Kind::unsure:
        // Leaves the switch for the return below, which reports that the post may have gone.
        break;
    }
    co_return std::unexpected(sending::SendCheckError(GmailClient::SendUnconfirmed{}));
}

} // namespace

// Lower case makes two spellings of one address share a record, so a note that may have gone is
// found again however the address is written.
QString sending::fixNoteMailKey(const QString& address) { return QStringLiteral("fix:") + lowercased(address); }

QString sending::fixNoteSlackKey(const FixReporter& reporter) {
    return QStringLiteral("fix:") + LoopChanges::reporterKey(reporter);
}

QCoro::Task<std::expected<void, sending::FixNoteError>> sending::sendFixNote(AppModel& model, Loop card, QString note,
                                                                            FixReporter reporter) {
    // Stands when the reporter has neither a mail thread nor a Slack place. A reporter with both
    // gets the mail alone, and a failed mail does not fall back to Slack.
    Result result = std::unexpected(trackers::FixNoteProblem::nowhere);
    if (reporter.gmail)
        result = co_await mailNote(model, card, note, reporter);
    else if (reporter.slack)
        result = co_await slackNote(model, card, note, reporter);
    co_return result;
}

} // namespace brx
