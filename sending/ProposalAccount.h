#pragma once

#include "model/records/GoogleAccount.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The connected account an invitation card's invitation came to: the first
// account whose address, lower-cased, is exactly the address part of the
// card's id ("invite:<address>:<event id>"); none for a card whose id is not
// an invitation's, or when no connected account matches. The id's part is
// taken as it is, so an address written there in capitals never matches.
std::optional<GoogleAccount> inviteAccount(const AppModel& model, const Loop& card);

} // namespace brx::day
