#include "service/AccountKey.h"

#include "model/Loop.h"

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

} // namespace brx
