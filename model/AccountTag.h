#pragma once

// The tag that names an item's mail account when the user has connected
// several Google accounts: the account address's domain, or the whole
// address when two or more connected accounts share that domain.

#include "model/records/GoogleAccount.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

// None with at most one connected account, when the item's account is not
// among them, or when that account has no address.
std::optional<QString> accountTag(const std::vector<GoogleAccount>& accounts, const Loop& loop);
std::optional<QString> accountTag(AppModel& model, const Loop& loop);

} // namespace brx
