#include "service/AccountKey.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/Loop.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"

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
    std::optional<QString> key;
    switch (card.source) {
    case LoopSource::gmail:
        if (const std::optional<QString> account = accountKey(card))
            key = QStringLiteral("google:") + lowercased(*account);
        break;
    case LoopSource::slack:
        if (const std::optional<SlackIdentity>& identity = model.sources().slackIdentity)
            key = QStringLiteral("slack:") + identity->teamId;
        break;
    case LoopSource::github:
    case LoopSource::granola:
    case LoopSource::linear:
        key = accountKey(card);
        break;
    default:
        break;
    }
    return !key || mayReadSource(model, *key);
}

} // namespace brx
