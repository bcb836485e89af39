#pragma once

// Identity keys: the texts ("email:…", "domain:…", "name:…", or any other
// scheme, colon and value) under which the context graph knows one person,
// company or deal. Two sightings meet at one entity exactly when they give
// an equal key. Pure; any thread.

#include <QString>
#include <optional>
#include <vector>

namespace brx::context {

// The two domains of Google's consumer mail; canonical forms use the first.
inline constexpr QStringView kPrimaryConsumerMailDomain = u"gmail.com";
inline constexpr QStringView kOtherConsumerMailDomain = u"googlemail.com";

// The address trimmed, lower-cased, without a leading "mailto:" (any case)
// and one enclosing "<…>" pair, when it then has exactly one "@", a local
// part, a domain holding "." but neither beginning nor ending with it, and
// no white space; none otherwise. Nothing is trimmed after the scheme goes,
// so "mailto: a@b.c" gives none.
std::optional<QString> normalizedEmail(QStringView raw);
// The one form of a normalised consumer-mail address: its local part cut at
// the first "+", without dots, at the primary domain. Any other address is
// its own canonical form.
QString canonicalGmailAddress(QStringView address);
// The "email:" keys of an address: none when it does not normalise; the
// canonical form's key first, then the address as written when it differs.
std::vector<QString> emailIdentityKeys(QStringView raw);
// The same of an address normalizedEmail gave.
std::vector<QString> addressIdentityKeys(const QString& address);
// "domain:" and the domain trimmed, lower-cased, without "@" and "." at its
// ends. A blank text gives the bare "domain:".
QString domainIdentityKey(QStringView raw);
// A display name without white space, double or single quotes at its ends,
// its inner white space runs made one space, letter case kept; none when
// absent, empty or holding "@".
std::optional<QString> normalizedPersonName(const std::optional<QString>& raw);
// The keys of one identity string as a source gave it: "email:", "name:"
// and "domain:" (case-sensitive schemes) normalised; any other text with a
// colon not at its end kept as it is, trimmed; nothing otherwise.
std::vector<QString> identityKeys(QStringView raw);

} // namespace brx::context
