#pragma once

// One connected Google account. It holds the account's live authorisation
// (service/GoogleAuth.h; the record only points at it), so two accounts are
// never compared and the record is never saved: only its tokens are kept, in
// the keychain, by the authorisation itself.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/GmailSendAs.h"

#include <memory>
#include <vector>
#include <optional>

namespace brx {

class GoogleAuth;

// `email`: the address (none for the account of the older single-account
// keychain item until its address is learned); `readThrough`: how far the
// inbox has been read; `syncedAt`: the last good read; `aliases`: the
// account's other send-as addresses, lowercase, never its own; `aliasesReadAt`:
// when the aliases and signatures were last read from Gmail; `signatures`:
// plain-text signature by lowercase send-as address, empty ones left out.
// Two records are the same account when they hold the same authorisation.
struct GoogleAccount {
    // A new account has an authorisation of its own that reaches nothing
    // (defined with the accounts, in google/GoogleAccounts.cpp).
    GoogleAccount();

    std::shared_ptr<GoogleAuth> auth;
    std::optional<QString> email;
    std::optional<Timestamp> readThrough;
    std::optional<Timestamp> syncedAt;
    TextList aliases;
    std::optional<Timestamp> aliasesReadAt;
    TextMap<QString> signatures;

    // Takes the aliases and signatures from Gmail's send-as list (in its
    // order) as read at `now`: the account's own address is no alias, and the
    // first signature of an address wins.
    void applySendAs(const std::vector<GmailSendAs>& sendAs, Timestamp now);
};

struct GmailRef;
struct Loop;

// The connected account a loop's mail belongs to: none without a Gmail
// reference; the first account when the reference names none; else the
// account whose address is the one it names (none when it was removed).
const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const Loop& loop);
// The same for a Gmail reference itself (a history entry's).
const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const GmailRef& ref);

// The connected account whose address is exactly `address` (an address
// spelt differently is another account); none when no account has it.
const GoogleAccount* googleAccountNamed(const std::vector<GoogleAccount>& accounts, const QString& address);

// The body with the signature appended once, after a "-- " line; the body
// unchanged when the signature is blank or the body already ends with it.
QString bodyWithSignature(const QString& body, const std::optional<QString>& signature);

// The alias a message reached the account through: the first of its To,
// then Cc, recipients that is one of the account's addresses decides; none
// when that is the account's own address or no recipient is the account's.
std::optional<QString> aliasAddressed(const EmailMessage& message, const QString& account, const TextList& aliases);

} // namespace brx
