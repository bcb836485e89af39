#include "model/AppModel.h"

#include "foundation/Text.h"

namespace brx {

// Still missing: the calendar's own choice of the account that sends a time
// proposal. Until it exists, the proposal goes only from the connected
// account the item's mail came to (the first account when its mail names
// none).
std::optional<GoogleAccount> AppModel::accountForProposal(const Loop& item) const {
    const std::vector<GoogleAccount>& accounts = googleAccounts();
    if (!item.gmail)
        return std::nullopt;
    if (!item.gmail->account)
        return accounts.empty() ? std::nullopt : std::optional(accounts.front());
    for (const GoogleAccount& account : accounts)
        if (account.email && textEquals(*account.email, *item.gmail->account))
            return account;
    return std::nullopt;
}

} // namespace brx
