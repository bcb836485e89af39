/*
 * Finds the Google account a card's promise names among the accounts in the model's sources, or
 * none when promise, name or match is lacking.
 */
#include "triage/PromiseAccount.h"

#include "model/AppModel.h"
#include "model/SourcesState.h"

namespace brx {

std::optional<GoogleAccount> triage::googleAccountForPromise(const AppModel& model, const Loop& item) {
    if (!item.promise || !item.promise->account)
        return std::nullopt;
    if (const GoogleAccount* account =
            googleAccountNamed(model.sources().googleAccounts(), *item.promise->account))
        return *account;
    return std::nullopt;
}

} // namespace brx
