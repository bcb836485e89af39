/*
 * Labels a loop with its Google account's domain, or the full address when accounts share that
 * domain; with fewer than two accounts there is no label.
 */
#include "model/AccountTag.h"

#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include <optional>
#include <vector>

namespace brx {

std::optional<QString> accountTag(const std::vector<GoogleAccount>& accounts, const Loop& loop) {
    if (accounts.size() <= 1)
        return std::nullopt;
    const GoogleAccount* account = googleAccountOf(accounts, loop);
    if (!account || !account->email)
        return std::nullopt;
    const QString& address = *account->email;
    const QString domain = address.mid(address.lastIndexOf(u'@') + 1);
    const QString ending = QLatin1Char('@') + domain;
    qsizetype sharing = 0;
    for (const GoogleAccount& a : accounts)
        if (a.email && a.email->endsWith(ending))
            ++sharing;
    // The count includes the account itself, so 2 means another one has the same ending, compared
    // with its @ and case.
    return sharing >= 2 ? address : domain;
}

std::optional<QString> accountTag(AppModel& model, const Loop& loop) {
    return accountTag(sourcesState(model).googleAccounts(), loop);
}

} // namespace brx
