#pragma once

// A calendar hold the system moved: which event, in which account, and the
// times it moved from and to.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

struct MovedHold {
#define BRX_MOVEDHOLD_FIELDS(F)                                                                          \
    F(QString, eventID)                                                                                 \
    F(QString, account)                                                                                 \
    F(DateInterval, from)                                                                               \
    F(DateInterval, to)
    BRX_FIELDS(BRX_MOVEDHOLD_FIELDS)
};
BRX_RECORD(MovedHold)

} // namespace brx
