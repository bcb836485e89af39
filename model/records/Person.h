#pragma once

// A person on the other side of an item, or a company (a person that carries
// a mail domain).
//
// Still missing: the person of a loop, name matching and the naming helpers
// of the people book.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct Person {
#define BRX_PERSON_FIELDS(F)                                                                                 \
    F(QString, name)                                                                                         \
    F(std::optional<QString>, email)                                                                         \
    F(std::optional<QString>, domain)
    BRX_FIELDS(BRX_PERSON_FIELDS)

    // The person's stable key: "org:" and the domain as stored for a company
    // (even when it also has an address), else the address lowercased, else
    // "name:" and the name lowercased.
    QString key() const;
};
// Equal when name, address and domain are all equal.
BRX_RECORD(Person)

// The company of an address: its domain (lowercased, after the last "@") and
// the domain's organisation label with a capital as the name, passing over
// labels such as "mail" and "www"; none for a public mail domain or
// provider, a domain without a point, or no label left.
std::optional<Person> companyFromEmail(const QString& address);

} // namespace brx
