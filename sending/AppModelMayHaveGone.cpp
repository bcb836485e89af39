#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SyncState.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "google/GmailClient.h"
#include "list/JSONFileStore.h"
#include "model/SaveJSONFile.h"
#include "service/BrenvixSession.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// How long an entry is kept and matched, in seconds.
constexpr double kMayHaveGoneSeconds = 604800;

const QString& sendReportsLabel() {
    static const QString label = QStringLiteral("send reports");
    return label;
}

// Two optional texts are equal when both are absent or both hold equal text.
bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return !a && !b;
    return textEquals(*a, *b);
}

// The send-reports file's path, when the model keeps files.
std::optional<QString> sendReportsPath(const std::optional<Url>& url) {
    if (!url)
        return std::nullopt;
    const QUrl parsed(url->text);
    return parsed.isLocalFile() ? parsed.toLocalFile() : url->text;
}

} // namespace

SendReportsFile& AppModel::loadedSendReports() {
    if (!sync().sendReports) {
        std::optional<SendReportsFile> stored;
        if (const std::optional<QString> path = sendReportsPath(sync().sendReportsURL))
            stored = JSONFileStore::load<SendReportsFile>(*path, sendReportsLabel());
        sync().sendReports = stored.value_or(SendReportsFile{});
    }
    return *sync().sendReports;
}

std::optional<MayHaveGone> AppModel::mayHaveGone(const QString& cardId, const std::optional<QString>& what) {
    // Signed out, only an entry made while signed out can match: otherwise a
    // send that may have gone while signed out would never be checked, and
    // pressing Send again would send a second copy.
    const std::optional<BrenvixSession::Renewal> renewal = BrenvixSession::Renewal::loadStored(env().secrets);
    const std::optional<QString> account =
        renewal ? std::optional<QString>(renewal->accountID) : std::optional<QString>();
    for (const MayHaveGone& entry : loadedSendReports().mayHaveGone) {
        if (textEquals(entry.card, cardId) && sameText(entry.what, what) && sameText(entry.account, account) &&
            core().exactNow.seconds - entry.since.seconds < kMayHaveGoneSeconds)
            return entry;
    }
    return std::nullopt;
}

void AppModel::recordMayHaveGone(MayHaveGone entry) {
    std::vector<MayHaveGone>& list = loadedSendReports().mayHaveGone;
    const double now = core().exactNow.seconds;
    std::erase_if(list, [&](const MayHaveGone& e) {
        return (textEquals(e.card, entry.card) && sameText(e.account, entry.account)) ||
               now - e.since.seconds >= kMayHaveGoneSeconds;
    });
    list.push_back(std::move(entry));
    if (const std::optional<QString> path = sendReportsPath(sync().sendReportsURL))
        saveJSONFile(*sync().sendReports, *path, sendReportsLabel());
}

void AppModel::clearMayHaveGone(const QString& cardId, const std::optional<QString>& what) {
    std::vector<MayHaveGone>& list = loadedSendReports().mayHaveGone;
    const auto cleared =
        std::erase_if(list, [&](const MayHaveGone& e) { return textEquals(e.card, cardId) && sameText(e.what, what); });
    if (cleared == 0)
        return;
    if (const std::optional<QString> path = sendReportsPath(sync().sendReportsURL))
        saveJSONFile(*sync().sendReports, *path, sendReportsLabel());
}

QCoro::Task<AppModel::SentCheck> AppModel::sentCheckInGmail(MayHaveGone entry, const GoogleAccount& account) {
    if (!entry.rfcMessageId)
        co_return SentCheck{SentCheck::Outcome::notFound, std::nullopt};
    const std::shared_ptr<GoogleAuth> auth = account.auth;
    const GmailClient gmail(*env().http, env().endpoints.gmail);
    const std::expected<std::vector<GmailClient::MessageRef>, RequestError> listed =
        co_await gmail.listMessages(*auth, QStringLiteral("in:sent rfc822msgid:") + *entry.rfcMessageId, 1);
    if (!listed)
        co_return SentCheck{SentCheck::Outcome::cantCheck, std::nullopt};
    if (listed->empty())
        co_return SentCheck{SentCheck::Outcome::notFound, std::nullopt};
    co_return SentCheck{SentCheck::Outcome::found, listed->front().id};
}

void AppModel::sendFailed(const QString& cardId, const std::optional<QString>& sentence) {
    releaseLoopState(cardId);
    if (hasLoop(cardId))
        markSendFailed(cardId);
    recordProblem(sentence.value_or(QStringLiteral("Gmail didn't confirm this went · Check Sent")),
                  ErrorSource{ErrorSource::Kind::sending, QString()});
}

} // namespace brx
