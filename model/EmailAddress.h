#pragma once

// A mail address with its display name, and the rules the system applies to
// addresses: well-formedness, header-space trimming, the domain, the form an
// address is shown in, the no-reply test, and the web link of a Gmail thread.

#include "foundation/Codec.h"
#include "foundation/Url.h"

#include <optional>

namespace brx {

struct EmailAddress {
#define BRX_EMAILADDRESS_FIELDS(F) F(QString, name) F(QString, email)
    BRX_FIELDS(BRX_EMAILADDRESS_FIELDS)
};
BRX_RECORD(EmailAddress)

// Exactly one "@" with text on both sides, and no address special, control,
// format, separator or combining mark anywhere.
bool isWellFormedAddress(QStringView text);
// Removes space, tab, CR and LF (only these) from both ends.
QString trimHeaderSpace(QStringView text);
// The lowercased text after the last "@", international names in ASCII form.
QString addressDomain(QStringView address);
// The address wrapped in directional isolates, with the ASCII form of an
// international domain added in brackets.
QString displayAddress(QStringView address);
// True for no-reply and do-not-reply local parts and display names.
bool isNoReplyAddress(QStringView text);
// Whether the address is one of the priority people's addresses (trimmed,
// without regard to case); false for none or a blank one.
bool isPriorityAddress(const TextList& priorityPeople, const std::optional<QString>& address);
// The Gmail web link of a thread, for an account when one is given.
std::optional<Url> gmailWebURL(const QString& threadId, const std::optional<QString>& account);

// The public host of Gmail's web interface.
inline constexpr char kGmailWebHost[] = "mail.google.com";

} // namespace brx
