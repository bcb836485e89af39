#include "people/PeopleLookup.h"

namespace brx {

// The people book does not exist yet, so no name is known for any address:
// callers fall back to what the address itself shows.
std::optional<QString> nameFromAddress(const QString& address) {
    Q_UNUSED(address);
    return std::nullopt;
}

// The people book does not exist yet, so no company is known for any address.
std::optional<QString> companyNameFromEmail(const QString& address) {
    Q_UNUSED(address);
    return std::nullopt;
}

} // namespace brx
