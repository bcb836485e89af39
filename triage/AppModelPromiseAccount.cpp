/*
 * Looks up the account name stored on a promise among the model's Google accounts and returns a
 * copy, or none without a match.
 */
#include "model/AppModel.h"
#include "model/SourcesState.h"

namespace brx {

std::optional<GoogleAccount> AppModel::googleAccountForPromise(const Loop& item) const {
    if (!item.promise || !item.promise->account)
        return std::nullopt;
    if (const GoogleAccount* account = googleAccountNamed(sources().googleAccounts(), *item.promise->account))
        return *account;
    return std::nullopt;
}

} // namespace brx
