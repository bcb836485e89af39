#include "sending/FixNoteSend.h"

#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "google/MIME.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/LoopChanges.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "sending/GmailReply.h"
#include "sending/SendFailure.h"
#include "sending/SendReports.h"
#include "sending/ServerSend.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackClient.h"

#include <QPointer>

namespace brx {

namespace {

using Result = std::expected<void, sending::FixNoteError>;

// How far before the post the read-back looks, for a clock that differs
// from Slack's.
constexpr double kReadBackLeeway = 60;

// The account a mail note goes from: the thread's own, else the first.
const GoogleAccount* noteAccount(const AppModel& model, const FixThread& thread) {
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
    if (thread.account)
        for (const GoogleAccount& account : accounts)
            if (account.email && *account.email == *thread.account)
                return &account;
    return accounts.empty() ? nullptr : &accounts.front();
}

QCoro::Task<Result> mailNote(AppModel& model, Loop card, QString note, FixReporter reporter) {
    const FixThread& thread = *reporter.gmail;
    const GoogleAccount* found = noteAccount(model, thread);
    if (!reporter.email || !found || !found->email)
        co_return std::unexpected(trackers::FixNoteProblem::noGoogleAccount);
    const GoogleAccount account = *found;
    const QString from = *account.email;
    const QString body = sending::signedBody(model, account, from, note);
    const QString messageID = MIME::messageID(from);
    const QString subject = thread.subject.startsWith(QLatin1String("re:"), Qt::CaseInsensitive)
                                ? thread.subject
                                : QStringLiteral("Re: ") + thread.subject;
    const TextList to{*reporter.email};
    // A thread of an account not connected here gets a new mail.
    const bool newMail = thread.account && *thread.account != from;
    const MIME::Checked<QString> raw =
        newMail ? MIME::newMessage(from, to, subject, messageID, body)
                : MIME::replyMessage(from, to, {}, {}, subject, thread.inReplyTo, thread.references, messageID, body);
    if (!raw)
        co_return std::unexpected(raw.error());
    const QPointer<AppModel> self(&model);
    // Made before the wait: GCC destroys a temporary of a conditional
    // expression inside a co_await twice.
    std::optional<QString> threadId;
    if (!newMail)
        threadId = thread.threadId;
    const std::optional<QString> key = sending::fixNoteMailKey(*reporter.email);
    auto sent = co_await sending::sendCheckingSent(model, card, *raw, threadId, messageID, account, key);
    if (!sent)
        co_return std::unexpected(sent.error());
    if (self && !sent->id.isEmpty())
        model.sync().sentByBrenvix.insert(sent->id);
    co_return Result();
}

// The ts of our message reading `text` in the reporter's conversation since
// `from`; an error when the conversation can't be read or we are unknown.
QCoro::Task<std::expected<std::optional<QString>, RequestError>>
postFound(AppModel& model, QString token, SlackRef slack, QString text, Timestamp from) {
    const std::optional<SlackIdentity>& me = model.sources().slackIdentity;
    if (!me)
        co_return std::unexpected(RequestError(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Slack didn't say who you are"))));
    co_return co_await SlackClient::of(model, std::move(token))
        .postedMessage(slack.channel, slack.replyThread, me->userId, std::move(text),
                       slack::slackOldestText(from - kReadBackLeeway));
}

QCoro::Task<Result> slackNote(AppModel& model, Loop card, QString note, FixReporter reporter) {
    const std::optional<QString> token = model.secret(QString(Keychain::slackUserToken));
    if (!token || token->isEmpty())
        co_return std::unexpected(trackers::FixNoteProblem::noSlack);
    const SlackRef slack = *reporter.slack;
    const QString text =
        slack.mention && !slack.mention->isEmpty() ? sending::slackMentionText(*slack.mention, note) : note;
    const QString key = sending::fixNoteSlackKey(reporter);
    const QPointer<AppModel> self(&model);
    const auto settled = [&](const std::optional<QString>& ts) {
        sending::clearSendMayHaveGone(model, card.id, key);
        if (ts)
            model.sync().sentByBrenvix.insert(*ts);
        return Result();
    };

    // An earlier post of this note may have gone: read the conversation first.
    if (const std::optional<MayHaveGone> earlier = sending::mayHaveGone(model, card.id, key)) {
        auto found = co_await postFound(model, *token, slack, text, earlier->since);
        if (!self)
            co_return std::unexpected(sending::SendCheckError(CantCheckSent{}));
        if (!found)
            co_return std::unexpected(sending::SendCheckError(CantCheckSent{}));
        if (*found)
            co_return settled(*found);
    }

    // Written before the post goes: one cut off by the app's end is looked
    // for after the restart.
    const Timestamp postedFrom = model.core().exactNow;
    sending::recordMayHaveGone(model, sending::sendEntry(model, card.id, std::nullopt, key, postedFrom));
    auto posted = co_await SlackClient::of(model, *token).postMessage(text, slack.channel, slack.replyThread, false,
                                                                      false);
    if (!self)
        co_return std::unexpected(sending::SendCheckError(GmailClient::SendUnconfirmed{}));
    if (posted)
        co_return settled(*posted);
    if (sending::errorMeansNotSent(posted.error())) {
        sending::clearSendMayHaveGone(model, card.id, key);
        co_return std::unexpected(sending::SendCheckError(posted.error()));
    }
    // Its answer never came: read the conversation once before saying so.
    auto found = co_await postFound(model, *token, slack, text, postedFrom);
    if (!self)
        co_return std::unexpected(sending::SendCheckError(GmailClient::SendUnconfirmed{}));
    if (found && *found)
        co_return settled(*found);
    co_return std::unexpected(sending::SendCheckError(GmailClient::SendUnconfirmed{}));
}

} // namespace

QString sending::fixNoteMailKey(const QString& address) { return QStringLiteral("fix:") + lowercased(address); }

QString sending::fixNoteSlackKey(const FixReporter& reporter) {
    return QStringLiteral("fix:") + LoopChanges::reporterKey(reporter);
}

QCoro::Task<std::expected<void, sending::FixNoteError>> sending::sendFixNote(AppModel& model, Loop card, QString note,
                                                                            FixReporter reporter) {
    Result result = std::unexpected(trackers::FixNoteProblem::nowhere);
    if (reporter.gmail)
        result = co_await mailNote(model, card, note, reporter);
    else if (reporter.slack)
        result = co_await slackNote(model, card, note, reporter);
    co_return result;
}

} // namespace brx
