#pragma once

// A person on the other side of an item, or a company (a person that carries
// a mail domain). Everything here is pure computation on values; wherever
// the system keeps a reference to a person, it keeps the person's key.

#include "foundation/Codec.h"

#include <QStringView>
#include <optional>

namespace brx {

struct Loop;

struct Person {
#define BRX_PERSON_FIELDS(F)                                                                                 \
    F(QString, name)                                                                                         \
    F(std::optional<QString>, email)                                                                         \
    F(std::optional<QString>, domain)
    BRX_FIELDS(BRX_PERSON_FIELDS)

    // The person's stable key: "org:" and the domain as stored for a company
    // (even when it also has an address), else the address folded, else
    // "name:" and the name folded (blanks kept). Folding is keyFold.
    QString key() const;

    // Whether the loop is with this person or company: for a company, the
    // loop's address ends with "@" and the domain; for a person with an
    // address, when the loop has one too, the two addresses are equal; else
    // the loop's counterpart and the name are equal, both folded.
    bool matches(const Loop& loop) const;

    // The name to greet them by: a company's name as it is, else the first
    // name of the name, with the address (or nothing) as the fallback.
    QString firstName() const;

    // The name to show for the loop's counterpart, or none. The trimmed
    // counterpart is an address when it holds an at sign or equals the
    // loop's address ignoring case; any other counterpart is given as it is
    // (none when empty). For an address: its stored name in `names` (folded
    // address to stored name) when that is not empty, holds no at sign and
    // has a blank; else the name guessed from the address; else a one-word
    // stored name; else none.
    static std::optional<QString> displayName(const Loop& loop, const TextMap<QString>& names);
};
// Equal when name, address and domain are all equal.
BRX_RECORD(Person)

// Whether a domain is a consumer mail service's: one of the known consumer
// mail domains, or a domain whose first label names a known provider (so
// that a provider's country domains count too).
bool isConsumerMailDomain(QStringView domain);

// The company of an address: its domain (folded, after the last "@") and
// the domain's first label that is not "mail", "email", "corp", "us", "eu",
// "uk" or "www", with a capital, as the name; none for consumer mail, a
// domain without a point, or no label left. A text without "@" is taken
// whole as a domain.
std::optional<Person> companyFromEmail(const QString& address);

// The company name fit to show for an address: the name companyFromEmail
// gives, when it is letters only and holds two vowels or more (a, e, i, o,
// u or y, repeats counted), so "Acme" but neither "Ibm" nor "X5"; none
// otherwise or without an address.
std::optional<QString> companyLabel(const std::optional<QString>& address);

} // namespace brx
