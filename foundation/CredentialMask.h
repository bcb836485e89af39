#pragma once

// Credentials hidden in text that leaves the card for the desktop or another
// place (a notification, a relay): command lines and messages often carry a
// token, a key or a password. One function serves every such place, so that
// they all hide the same things.

#include <QString>
#include <optional>

namespace brx {

// What stands in for each hidden value.
inline constexpr QStringView kMaskedCredential = u"•••";

// The text with these values replaced by kMaskedCredential:
// - the word after a credential option (-h, --header, -u, --user,
//   --password, --pass, -p, --token, --auth, -H, -a, --api-key, --apikey,
//   --key, --secret), whether it follows a blank or "=", a quoted word whole;
// - the word after "Bearer", in any case;
// - a password glued to "-p" (mysql -psecret);
// - the value of a variable named *_KEY, *_TOKEN, *_SECRET or *_PASSWORD, in
//   any case;
// - the "user:password" before "@" in an address.
// None when a pattern cannot finish in time: text that may hold a credential
// is never given out unmasked.
std::optional<QString> maskedCredentials(QStringView text);

} // namespace brx
