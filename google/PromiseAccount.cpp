#include "google/PromiseAccount.h"

#include "model/AppModel.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include <QStringList>

namespace brx {

std::optional<GoogleAccount> triage::googleAccountForPromise(const AppModel& model, const Loop& item) {
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
    if (!item.promise || !item.promise->account) {
        if (accounts.empty())
            return std::nullopt;
        return accounts.front();
    }
    if (const GoogleAccount* account = googleAccountNamed(accounts, *item.promise->account))
        return *account;
    return std::nullopt;
}

std::optional<GoogleAccount> triage::promiseCardAccount(const AppModel& model, const Loop& item) {
    if (item.source != LoopSource::calendar || item.kind != LoopKind::followUp)
        return googleAccountForPromise(model, item);
    if (!hasIdPrefix(item.id, LoopIdPrefix::rsvpWait))
        return std::nullopt;
    const QStringList parts = item.id.sliced(qsizetype(std::char_traits<char>::length(LoopIdPrefix::rsvpWait)))
                                  .split(u':', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    if (const GoogleAccount* account = googleAccountNamed(model.sources().googleAccounts(), parts.front()))
        return *account;
    return std::nullopt;
}

std::optional<GmailClient> triage::gmailClient(const AppModel& model, const QString& address) {
    const GoogleAccount* account = googleAccountNamed(model.sources().googleAccounts(), address);
    if (!account)
        return std::nullopt;
    return GmailClient(account->auth, model.env().endpoints.gmail);
}

void triage::endDrafting(AppModel& model, const QString& id) {
    if (model.list().draftingLoopIDs().contains(id))
        model.list().mutateDraftingLoopIDs([&](TextSet& ids) { ids.erase(id); });
}

} // namespace brx
