/*
 * Finds the connected Google account behind a card, builds a Gmail client for an address, and
 * takes a card out of the drafting set. The account lookups read the list in the model's sources
 * state. promiseCardAccount settles calendar follow-ups from their id alone and hands other cards
 * to googleAccountForPromise.
 */
#include "google/PromiseAccount.h"

#include "foundation/Codec.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace brx {

std::optional<GoogleAccount> triage::googleAccountForPromise(const AppModel& model, const Loop& item) {
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    if (!item.promise || !item.promise->account) {
        if (accounts.empty())
            return std::nullopt;
        return accounts.front();
    }
    // A named account that is not connected gives none; falling back to the first one would use an
    // account the promise does not name.
    if (const GoogleAccount* account = googleAccountNamed(accounts, *item.promise->account))
        return *account;
    return std::nullopt;
}

std::optional<GoogleAccount> triage::promiseCardAccount(const AppModel& model, const Loop& item) {
    if (item.source != LoopSource::calendar || item.kind != LoopKind::followUp)
        return googleAccountForPromise(model, item);
    if (!hasIdPrefix(item.id, LoopIdPrefix::rsvpWait))
        return std::nullopt;
    // Empty pieces are skipped, so the first non-empty one counts: "ann:42" after the prefix gives
    // "ann", and a bare prefix gives no pieces.
    const QStringList parts = item.id.sliced(qsizetype(std::char_traits<char>::length(LoopIdPrefix::rsvpWait)))
                                  .split(u':', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    if (const GoogleAccount* account =
            googleAccountNamed(sourcesState(model).googleAccounts(), parts.front()))
        return *account;
    return std::nullopt;
}

std::optional<GmailClient> triage::gmailClient(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(sourcesState(model).googleAccounts(), address);
    if (!account)
        return std::nullopt;
    return GmailClient(account->auth, envOf(model).endpoints.gmail);
}

void triage::endDrafting(AppModel& model, const QString& id) {
    // Checked first, so that the set is mutated only when it holds the id.
    if (listState(model).draftingLoopIDs().contains(id))
        listState(model).mutateDraftingLoopIDs([&](TextSet& ids) { ids.erase(id); });
}

} // namespace brx
