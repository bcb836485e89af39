/*
 * Finds the account for a loop or an address by a search from the front. Results point into the
 * caller's vector, so they hold only until it changes.
 */
#include "google/GoogleAccount.h"

#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const Loop& loop) {
    if (!loop.gmail)
        return nullptr;
    // The order of `accounts` matters here: a reference naming no account follows whichever is
    // first.
    if (!loop.gmail->account)
        return accounts.empty() ? nullptr : &accounts.front();
    for (const GoogleAccount& account : accounts)
        if (account.email && textEquals(*account.email, *loop.gmail->account))
            return &account;
    return nullptr;
}

const GoogleAccount* googleAccountNamed(const std::vector<GoogleAccount>& accounts, const QString& address) {
    for (const GoogleAccount& account : accounts)
        if (account.email && *account.email == address)
            return &account;
    return nullptr;
}

} // namespace brx
