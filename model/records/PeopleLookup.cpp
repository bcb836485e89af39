/*
 * Keeps only the name from companyFromEmail, so callers need not include the Person record.
 */
#include "model/records/PeopleLookup.h"

#include "model/records/Person.h"

namespace brx {

std::optional<QString> companyNameFromEmail(const QString& address) {
    if (const std::optional<Person> company = companyFromEmail(address))
        return company->name;
    return std::nullopt;
}

} // namespace brx
