#include "model/AppModel.h"

namespace brx {

std::optional<GoogleAccount> AppModel::googleAccountForPromise(const Loop& item) const {
    if (!item.promise || !item.promise->account)
        return std::nullopt;
    for (const GoogleAccount& account : googleAccounts())
        if (account.email && *account.email == *item.promise->account)
            return account;
    return std::nullopt;
}

} // namespace brx
