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

    // The company of an address: for a domain (the text after the last "@",
    // lowercased) that holds a "." and is no public mail domain, named by its
    // first label that is none of "mail", "email", "corp", "us", "eu", "uk"
    // and "www", with its first letter made upper case; no address. None
    // otherwise.
    static std::optional<Person> companyFromEmail(const std::optional<QString>& address);
};
// Equal when name, address and domain are all equal.
BRX_RECORD(Person)

} // namespace brx
