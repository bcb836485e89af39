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

// The one word that names the company of an address: the name
// companyFromEmail gives, when it is letters only and holds two vowels or
// more (a, e, i, o, u or y, repeats counted), so "Acme" but neither "Ibm"
// nor "X5"; none otherwise or without an address.
std::optional<QString> companyWord(const std::optional<QString>& address);

} // namespace brx
