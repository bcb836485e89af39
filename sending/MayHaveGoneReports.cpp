#include "sending/SentCheck.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/SyncState.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "google/GmailClient.h"
#include "list/JSONFileStore.h"
#include "list/LoopChanges.h"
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

SendReportsFile& sending::loadedSendReports(AppModel& model) {
    if (!model.sync().sendReports) {
        std::optional<SendReportsFile> stored;
        if (const std::optional<QString> path = sendReportsPath(model.sync().sendReportsURL))
            stored = JSONFileStore::load<SendReportsFile>(*path, sendReportsLabel());
        model.sync().sendReports = stored.value_or(SendReportsFile{});
    }
    return *model.sync().sendReports;
}

std::optional<MayHaveGone> sending::mayHaveGone(AppModel& model, const QString& cardId,
                                                const std::optional<QString>& what) {
    // Signed out, only an entry made while signed out can match: otherwise a
    // send that may have gone while signed out would never be checked, and
    // pressing Send again would send a second copy.
    const std::optional<BrenvixSession::Renewal> renewal =
        BrenvixSession::Renewal::loadStored(model.env().secrets);
    const std::optional<QString> account =
        renewal ? std::optional<QString>(renewal->accountID) : std::optional<QString>();
    for (const MayHaveGone& entry : sending::loadedSendReports(model).mayHaveGone) {
        if (textEquals(entry.card, cardId) && sameText(entry.what, what) &&
            sameText(entry.account, account) &&
            model.core().exactNow.seconds - entry.since.seconds < kMayHaveGoneSeconds)
            return entry;
    }
    return std::nullopt;
}

void sending::recordMayHaveGone(AppModel& model, MayHaveGone entry) {
    std::vector<MayHaveGone>& list = sending::loadedSendReports(model).mayHaveGone;
    const double now = model.core().exactNow.seconds;
    std::erase_if(list, [&](const MayHaveGone& e) {
        return (textEquals(e.card, entry.card) && sameText(e.account, entry.account)) ||
               now - e.since.seconds >= kMayHaveGoneSeconds;
    });
    list.push_back(std::move(entry));
    if (const std::optional<QString> path = sendReportsPath(model.sync().sendReportsURL))
        saveJSONFile(*model.sync().sendReports, *path, sendReportsLabel());
}

void sending::clearMayHaveGone(AppModel& model, const QString& cardId, const std::optional<QString>& what) {
    std::vector<MayHaveGone>& list = sending::loadedSendReports(model).mayHaveGone;
    const auto cleared =
        std::erase_if(list, [&](const MayHaveGone& e) { return textEquals(e.card, cardId) && sameText(e.what, what); });
    if (cleared == 0)
        return;
    if (const std::optional<QString> path = sendReportsPath(model.sync().sendReportsURL))
        saveJSONFile(*model.sync().sendReports, *path, sendReportsLabel());
}

QCoro::Task<sending::SentCheck> sending::sentCheckInGmail(AppModel& model, MayHaveGone entry,
                                                          const GoogleAccount& account) {
    if (!entry.rfcMessageId)
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    const GmailClient gmail(account.auth, model.env().endpoints.gmail, model.env().http);
    const std::expected<std::optional<QString>, RequestError> found = co_await gmail.sentMessageID(*entry.rfcMessageId);
    if (!found)
        co_return sending::SentCheck{sending::SentCheck::Outcome::cantCheck, std::nullopt};
    if (!*found)
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    co_return sending::SentCheck{sending::SentCheck::Outcome::found, **found};
}

void sending::sendFailed(AppModel& model, const QString& cardId, const std::optional<QString>& sentence) {
    model.releaseLoopState(cardId);
    if (model.hasLoop(cardId))
        list::markSendFailed(model, cardId);
    model.recordProblem(sentence.value_or(QStringLiteral("Gmail didn't confirm this went · Check Sent")),
                        ErrorSource{ErrorSource::Kind::sending, QString()});
}

} // namespace brx
