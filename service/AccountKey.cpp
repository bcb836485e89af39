#include "service/AccountKey.h"

#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "service/CrossMacSync.h"

#include <algorithm>
#include <optional>

namespace brx {

namespace {

std::optional<QString> promiseAccount(const Loop& card) {
    return card.promise ? card.promise->account : std::nullopt;
}

} // namespace

std::optional<QString> service::accountKey(const Loop& card) {
    switch (card.source) {
    case LoopSource::gmail:
        if (card.gmail && card.gmail->account)
            return card.gmail->account;
        return promiseAccount(card);
    case LoopSource::slack:
        return QStringLiteral("slack");
    case LoopSource::github:
        return QStringLiteral("github");
    case LoopSource::granola:
        return QStringLiteral("granola");
    case LoopSource::linear:
        return QStringLiteral("linear");
    case LoopSource::calendar: {
        const QStringList parts = card.id.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            return parts[1];
        return std::nullopt;
    }
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
    case LoopSource::added:
        return promiseAccount(card);
    }
    return std::nullopt;
}

bool service::readsLoopHere(const AppModel& model, const Loop& card) {
    if (!sharesListWithService(model))
        return true;
    switch (card.source) {
    case LoopSource::slack: {
        const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
        return identity && mayReadSource(model, QStringLiteral("slack:") + identity->teamId);
    }
    case LoopSource::github:
        return hasSecret(model, Keychain::githubToken) && mayReadSource(model, QStringLiteral("github"));
    case LoopSource::granola:
        return dayState(model).granolaConnected() && mayReadSource(model, QStringLiteral("granola"));
    case LoopSource::linear:
        return hasSecret(model, Keychain::linearApiKey) && mayReadSource(model, QStringLiteral("linear"));
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor:
        // Coding-agent cards belong to the computer where they arise.
        return true;
    case LoopSource::gmail:
    case LoopSource::calendar:
    case LoopSource::added:
        break;
    }
    const std::optional<QString> account = accountKey(card);
    if (!account)
        return true;
    // A mailbox this computer has not connected is read elsewhere: no lease
    // of it is asked for here, so the lease table alone would take it for
    // this computer's.
    const QString key = lowercased(*account);
    const bool connected = std::ranges::any_of(sourcesState(model).googleAccounts(), [&](const GoogleAccount& a) {
        return a.email && lowercased(*a.email) == key;
    });
    return connected && mayReadSource(model, QStringLiteral("google:") + key);
}

} // namespace brx
