#pragma once

#include "model/records/GoogleAccount.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The connected account that would send the item's time proposal
// (day/ProposalAccount.cpp).
std::optional<GoogleAccount> accountForProposal(const AppModel& model, const Loop& item);

} // namespace brx::day
