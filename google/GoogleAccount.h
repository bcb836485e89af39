#pragma once

// One connected Google account. It holds the account's live authorisation,
// so two accounts are never compared and the record is never saved: only
// its tokens are kept, in the keychain, by the authorisation itself.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAuth.h"

#include <memory>
#include <optional>

namespace brx {

// `readThrough`: how far the inbox has been read; `syncedAt`: the last good
// read; `aliases`: the account's send-as addresses; `signatures`: signature
// by send-as address.
//
// Still missing: the Google connection adds and removes accounts and loads
// them from the keychain at service start.
struct GoogleAccount {
    std::shared_ptr<GoogleAuth> auth = std::make_shared<GoogleAuth>();
    std::optional<QString> email;
    std::optional<Timestamp> readThrough;
    std::optional<Timestamp> syncedAt;
    TextList aliases;
    std::optional<Timestamp> aliasesReadAt;
    TextMap<QString> signatures;
};

} // namespace brx
