/*
 * Maps a card to one account string by its source. Integrations with a single fixed name return it
 * at once, calendar cards carry the account inside their id, and the remaining sources fall
 * through to a chain of lookups in which the first hit wins.
 */
#include "model/CardAccount.h"

#include "model/LoopEnums.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"

#include <QStringList>

namespace brx {

std::optional<QString> accountOf(const AppModel& model, const Loop& loop) {
    switch (loop.source) {
    case LoopSource::slack: return QStringLiteral("slack");
    case LoopSource::github: return QStringLiteral("github");
    case LoopSource::granola: return QStringLiteral("granola");
    case LoopSource::linear: return QStringLiteral("linear");
    case LoopSource::calendar: {
        const QStringList parts = loop.id.split(u':', Qt::SkipEmptyParts);
        // Empty parts are dropped before counting, so "a:b:c" gives "b", while "a:" has one part
        // and gives none.
        if (parts.size() < 2)
            return std::nullopt;
        // At most two splits: the second part runs to the next ":".
        return parts[1];
    }
    case LoopSource::added: return std::nullopt;
    case LoopSource::gmail:
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::cursor: break;
    }
    // An account matched without an email doesn't end the search; the mail reference and then the
    // promise are still tried.
    if (const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), loop);
        account && account->email)
        return *account->email;
    if (loop.gmail && loop.gmail->account)
        return loop.gmail->account;
    return loop.promise ? loop.promise->account : std::nullopt;
}

} // namespace brx
