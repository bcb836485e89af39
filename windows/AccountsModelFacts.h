#pragma once

// What the accounts page's rows look up in the model.

#include "model/Problems.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
}

namespace brx::accounts {

// The sentence of `source`'s failure while it is failing; none otherwise.
std::optional<QString> sourceProblem(const AppModel& model, const ErrorSource& source);

} // namespace brx::accounts
