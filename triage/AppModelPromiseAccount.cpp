#include "model/AppModel.h"

namespace brx {

std::optional<GoogleAccount> AppModel::googleAccountForPromise(const Loop& item) const {
    if (!item.promise || !item.promise->account)
        return std::nullopt;
    if (const GoogleAccount* account = googleAccountNamed(googleAccounts(), *item.promise->account))
        return *account;
    return std::nullopt;
}

} // namespace brx
