#include "people/Person.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

namespace brx {

BRX_RECORD_IMPL(Person, BRX_PERSON_FIELDS)

QString Person::key() const {
    if (domain) return QStringLiteral("org:") + *domain;
    if (email) return lowercased(*email);
    return QStringLiteral("name:") + lowercased(name);
}

} // namespace brx
