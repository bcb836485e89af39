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

QCoro::Task<sending::SentCheck> sending::sentCheckInGmail(AppModel& model, MayHaveGone entry,
                                                          const GoogleAccount& account) {
    if (!entry.rfcMessageId)
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    const std::shared_ptr<GoogleAuth> auth = account.auth;
    const GmailClient gmail(*model.env().http, model.env().endpoints.gmail);
    const std::expected<std::vector<GmailClient::MessageRef>, RequestError> listed =
        co_await gmail.listMessages(*auth, QStringLiteral("in:sent rfc822msgid:") + *entry.rfcMessageId, 1);
    if (!listed)
        co_return sending::SentCheck{sending::SentCheck::Outcome::cantCheck, std::nullopt};
    if (listed->empty())
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    co_return sending::SentCheck{sending::SentCheck::Outcome::found, listed->front().id};
}

void sending::sendFailed(AppModel& model, const QString& cardId, const std::optional<QString>& sentence) {
    model.releaseLoopState(cardId);
    if (model.hasLoop(cardId))
        list::markSendFailed(model, cardId);
    model.recordProblem(sentence.value_or(QStringLiteral("Gmail didn't confirm this went · Check Sent")),
                        ErrorSource{ErrorSource::Kind::sending, QString()});
}

} // namespace brx
