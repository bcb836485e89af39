/*
 * Looks for a mail that may have gone by asking Gmail for a sent message with its RFC message id.
 * The three outcomes keep a failed request (`cantCheck`) apart from a search that found nothing
 * (`notFound`), so a caller can tell them apart.
 */
#include "sending/SentCheck.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include "model/records/MayHaveGone.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "google/GmailClient.h"
#include "state/JSONFileStore.h"
#include "model/ModelLoopChanges.h"
#include "model/SaveJSONFile.h"
#include "model/records/BrenvixSession.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<sending::SentCheck> sending::sentCheckInGmail(AppModel& model, MayHaveGone entry,
                                                          const GoogleAccount& account) {
    // Without an id there is nothing to search for, so no request is made.
    if (!entry.rfcMessageId)
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    const GmailClient gmail(account.auth, envOf(model).endpoints.gmail);
    const std::expected<std::optional<QString>, RequestError> found = co_await gmail.sentMessageID(*entry.rfcMessageId);
    if (!found)
        co_return sending::SentCheck{sending::SentCheck::Outcome::cantCheck, std::nullopt};
    // The request succeeded here; the inner optional is empty when Gmail has no such message.
    if (!*found)
        co_return sending::SentCheck{sending::SentCheck::Outcome::notFound, std::nullopt};
    co_return sending::SentCheck{sending::SentCheck::Outcome::found, **found};
}

} // namespace brx
