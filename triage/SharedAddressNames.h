#pragma once

// The local parts of shared role addresses (info@, support@, team@ …): mail
// to them reaches a group or a desk rather than one person.

#include <QString>
#include <set>

namespace brx {

// The 28 lowercase local parts; built once, read-only.
const std::set<QString>& sharedAddressNames();

} // namespace brx
