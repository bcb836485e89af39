/*
 * Reads the stored renewal record back: the secret's text goes from loadStored through
 * fromStoredText to the JSON decoder, and a missing, empty or undecodable text ends as no record.
 */
#include "model/records/BrenvixSession.h"

#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/Keychain.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/Interaction.h"
#include <optional>

namespace brx {

BRX_RECORD_IMPL(BrenvixSession, BRX_BRENVIXSESSION_FIELDS)
BRX_RECORD_IMPL(BrenvixSession::Renewal, BRX_BRENVIXSESSION_RENEWAL_FIELDS)

std::optional<BrenvixSession::Renewal> BrenvixSession::Renewal::loadStored(const AppModel& model) {
    const std::optional<QString> text = secret(model, Keychain::brenvixRenewal);
    if (!text)
        return std::nullopt;
    return fromStoredText(text->toUtf8());
}

std::optional<BrenvixSession::Renewal> BrenvixSession::Renewal::fromStoredText(QByteArrayView text) {
    if (text.isEmpty())
        return std::nullopt;
    std::expected<Renewal, DecodeError> record = decodeJson<Renewal>(text);
    // The decode error is dropped here, so a caller cannot tell damaged text from a missing item.
    if (!record)
        return std::nullopt;
    return std::move(*record);
}

} // namespace brx
