/*
 * Fetches messages from Gmail one after another and puts their text into the cards that need it.
 * The picks are gathered as plain ids before the first wait, since the model may change or go away
 * while a request runs. After each answer the model, the account and the card are checked again
 * before anything is written.
 */
#include "google/Reread.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "google/GmailClient.h"
#include "google/GoogleAccounts.h"
#include "google/MailReading.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

bool google::rereadMayRetry(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    if (const auto* http = std::get_if<HttpError>(&error))
        return http->kind != HttpError::Kind::refused; // no answer came; a refused id never will
    if (api->kind != APIError::Kind::http)
        return false;
    // A 403 is normally lasting; only a body that names the rate limit makes it a passing failure.
    if (api->status == 403)
        return api->body.contains(QStringLiteral("ratelimitexceeded"), Qt::CaseInsensitive);
    return api->status == 429 || api->status == 500 || api->status == 503;
}

QCoro::Task<void> google::rereadCardMessages(AppModel& model, std::shared_ptr<GoogleAuth> auth, QUrl base,
                                             QString account) {
    struct Pick {
        QString id;
        QString messageId;
    };
    std::vector<Pick> picks;
    for (const Loop& loop : coreState(model).loops()) {
        if (int(picks.size()) == kRereadPerCall)
            break;
        if (needsReread(model, loop, account))
            picks.push_back({loop.id, loop.gmail->messageId});
    }
    if (picks.empty())
        co_return;

    ModelPointer self(&model);
    const GmailClient gmail(std::move(auth), std::move(base));
    for (const Pick& pick : picks) {
        auto read = co_await gmail.message(pick.messageId);
        if (!self)
            co_return;
        if (!read) {
            // A passing failure leaves the message unmarked, so a later cycle can try it again.
            if (!rereadMayRetry(read.error())) sourcesState(model).messagesReread.insert(pick.messageId);
            continue;
        }
        // Marked before the checks below, so the message counts as read even if its text is no
        // longer wanted.
        sourcesState(model).messagesReread.insert(pick.messageId);
        if (!hasGoogleAccount(model, account))
            continue;
        // Looked up afresh by id, because the card may be gone or show another message by now.
        const Loop* now = findLoop(model, pick.id);
        if (!now || !now->gmail || now->gmail->messageId != pick.messageId)
            continue;
        const QString text = promptText(*read);
        changeLoop(model, pick.id, [&](Loop& loop) { loop.message = text; });
    }
}

} // namespace brx
