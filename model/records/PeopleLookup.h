#pragma once

// What the people book tells other parts of the system about an address.

#include <QString>
#include <optional>

namespace brx {

// The name of the company an address belongs to, from its domain; none for
// consumer mail domains and for a domain without a dot.
std::optional<QString> companyNameFromEmail(const QString& address);

} // namespace brx
