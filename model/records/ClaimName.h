#pragma once

// The system's own service's name for one claimed send.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

// `send` the service's id of the send, `attempt` this computer's attempt id,
// `expiresIn` how many seconds the claim is held, `op` the service's id of
// the operation.
struct ClaimName {
#define BRX_CLAIMNAME_FIELDS(F)                                                                              \
    F(QString, send) F(QString, attempt) F(double, expiresIn) F(std::optional<QString>, op)
    BRX_FIELDS(BRX_CLAIMNAME_FIELDS)
};
BRX_RECORD(ClaimName)

} // namespace brx
