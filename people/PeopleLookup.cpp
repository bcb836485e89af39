#include "people/PeopleLookup.h"

namespace brx {

// The people book does not exist yet, so no company is known for any address.
std::optional<QString> companyNameFromEmail(const QString& address) {
    Q_UNUSED(address);
    return std::nullopt;
}

} // namespace brx
