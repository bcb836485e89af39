#include "service/BrenvixSession.h"

#include "foundation/CodecImpl.h"
#include "foundation/Keychain.h"
#include "platform/SecretStore.h"

namespace brx {

BRX_RECORD_IMPL(BrenvixSession, BRX_BRENVIXSESSION_FIELDS)
BRX_RECORD_IMPL(BrenvixSession::Renewal, BRX_BRENVIXSESSION_RENEWAL_FIELDS)

std::optional<BrenvixSession::Renewal> BrenvixSession::Renewal::loadStored(SecretStore* store) {
    if (!store)
        return std::nullopt;
    const SecretRead read = store->read(QString(Keychain::brenvixRenewal));
    if (read.outcome != SecretRead::Outcome::found || read.value.isEmpty())
        return std::nullopt;
    std::expected<Renewal, DecodeError> record = decodeJson<Renewal>(read.value);
    if (!record)
        return std::nullopt;
    return std::move(*record);
}

} // namespace brx
