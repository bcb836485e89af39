#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

// The account an item came through, named as the forgetting of a
// disconnected account names it: the source for Slack, GitHub, Granola and
// Linear, the calendar's part of a calendar item's id, and for mail (and
// agents working from it) the address of the item's Google account, else
// the account its mail or promise reference names.
std::optional<QString> accountOf(const AppModel& model, const Loop& loop) {
    switch (loop.source) {
    case LoopSource::slack: return QStringLiteral("slack");
    case LoopSource::github: return QStringLiteral("github");
    case LoopSource::granola: return QStringLiteral("granola");
    case LoopSource::linear: return QStringLiteral("linear");
    case LoopSource::calendar: {
        const QStringList parts = loop.id.split(u':', Qt::SkipEmptyParts);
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
    if (const GoogleAccount* account = googleAccountOf(sourcesState(model).googleAccounts(), loop);
        account && account->email)
        return *account->email;
    if (loop.gmail && loop.gmail->account)
        return loop.gmail->account;
    return loop.promise ? loop.promise->account : std::nullopt;
}

} // namespace

void list::recordInteractionOutcome(AppModel& model, const Loop& loop, Interaction::Outcome outcome) {
    if (loop.isDemo)
        return;
    const std::optional<Person> person = loop.person();
    if (!person)
        return;
    std::vector<Interaction> list = listState(model).interactions();
    list.push_back(Interaction{loop.id, person->key(), person->name, loop.source, loop.kind, outcome,
                               loop.receivedAt, coreState(model).exactNow, accountOf(model, loop)});
    list::storeInteractions(model, std::move(list));
}

} // namespace brx
