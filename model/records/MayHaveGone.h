#pragma once

// A send whose outcome is open: the message may have left the mailbox. The
// next attempt on the same card looks in Sent first, so that one message is
// not sent twice. Kept in the send-reports file for seven days
// (sending/AppModelMayHaveGone.cpp records, finds and clears them).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/ClaimName.h"

#include <optional>

namespace brx {

struct MayHaveGone {
#define BRX_MAYHAVEGONE_FIELDS(F)                                                                        \
    F(QString, card)                                                                                     \
    F(std::optional<QString>, op)                                                                        \
    F(std::optional<ClaimName>, name)                                                                    \
    F(std::optional<QString>, account)                                                                   \
    F(std::optional<QString>, rfcMessageId)                                                              \
    F(Timestamp, since)                                                                                  \
    F(std::optional<QString>, what)
    BRX_FIELDS(BRX_MAYHAVEGONE_FIELDS)
};
BRX_RECORD(MayHaveGone)

} // namespace brx
