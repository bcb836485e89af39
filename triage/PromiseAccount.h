#pragma once

#include "model/records/GoogleAccount.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The connected account the promise is answered from
// (triage/PromiseAccount.cpp).
std::optional<GoogleAccount> googleAccountForPromise(const AppModel& model, const Loop& item);

} // namespace brx::triage
