#pragma once

// The never-from list: the senders and companies whose mail the user asked
// never to see.

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The never-from entry that mutes mail from `address`: the lowercased
// address when it is listed itself, else the domain of an "org:" entry equal
// to the address's domain or a parent of it; none for an empty address.
std::optional<QString> neverFromMatch(const AppModel& model, const QString& address);

} // namespace brx::triage
