/*
 * Looks a source up in the list's health entries; a source without an entry counts as not failing.
 */
#include "windows/AccountsModelFacts.h"

#include "model/AppModel.h"
#include "model/ListState.h"

namespace brx::accounts {

std::optional<QString> sourceProblem(const AppModel& model, const ErrorSource& source) {
    const auto& health = model.list().health();
    const auto found = health.find(source);
    if (found == health.end() || !found->second.isFailing())
        return std::nullopt;
    // Failing without a reason gives empty text, not none.
    return found->second.reason.value_or(QString());
}

} // namespace brx::accounts
