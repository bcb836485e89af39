#pragma once

// One connected Google account. It holds the account's live authorisation,
// so two accounts are never compared and the record is never saved: only
// its tokens are kept, in the keychain, by the authorisation itself.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAuth.h"

#include <memory>
#include <vector>
#include <optional>

namespace brx {

// `readThrough`: how far the inbox has been read; `syncedAt`: the last good
// read; `aliases`: the account's send-as addresses; `signatures`: signature
// by send-as address.
//
// Still missing: loading the accounts from the keychain at service start.
struct GoogleAccount {
    std::shared_ptr<GoogleAuth> auth = std::make_shared<GoogleAuth>();
    std::optional<QString> email;
    std::optional<Timestamp> readThrough;
    std::optional<Timestamp> syncedAt;
    TextList aliases;
    std::optional<Timestamp> aliasesReadAt;
    TextMap<QString> signatures;
};

struct Loop;

// The connected account a loop's mail belongs to: none without a Gmail
// reference; the first account when the reference names none; else the
// account whose address is the one it names.
//
// Still missing: the Google connection's own lookup, with the accounts'
// aliases; this rule stands in until it exists.
const GoogleAccount* googleAccountOf(const std::vector<GoogleAccount>& accounts, const Loop& loop);

// The connected account whose address is exactly `address` (an address
// spelt differently is another account); none when no account has it.
const GoogleAccount* googleAccountNamed(const std::vector<GoogleAccount>& accounts, const QString& address);

} // namespace brx
