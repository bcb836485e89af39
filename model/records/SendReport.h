#pragma once

// One ending of a send made under a claim, kept in the send-reports file until
// the service has taken it.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/records/ClaimName.h"

#include <optional>

namespace brx {

struct SendReport {
    // How the send ended: it went out, it did not go and the claim is given
    // back, or nobody can tell.
    enum class Step { sent, release, unconfirmed };

#define BRX_SENDREPORT_FIELDS(F)                                                                         \
    F(QString, card)                                                                                     \
    F(SendReport::Step, step)                                                                            \
    F(std::optional<ClaimName>, name)                                                                    \
    F(std::optional<QString>, sentId)                                                                    \
    F(std::optional<QString>, rfcMessageId)                                                              \
    F(std::optional<QString>, account)                                                                   \
    F(Timestamp, at)
    BRX_FIELDS(BRX_SENDREPORT_FIELDS)
};
BRX_RECORD(SendReport)
BRX_ENUM(SendReport::Step, "sent", "release", "unconfirmed")

} // namespace brx
