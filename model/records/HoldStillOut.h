#pragma once

// A calendar hold that could not be taken off yet and is tried again.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// Known by `eventID` with `account`. `tries`: failures counted so far;
// `end`: absent when the hold ran to the distant future; `gaveUpAt`: set once
// the user was asked to delete the event by hand.
struct HoldStillOut {
#define BRX_HOLDSTILLOUT_FIELDS(F)                                                                           \
    F(QString, eventID)                                                                                      \
    F(QString, account)                                                                                      \
    F(qint64, tries)                                                                                         \
    F(std::optional<QString>, title)                                                                         \
    F(std::optional<Timestamp>, end)                                                                         \
    F(std::optional<Timestamp>, gaveUpAt)
    BRX_FIELDS(BRX_HOLDSTILLOUT_FIELDS)
};
BRX_RECORD(HoldStillOut)

} // namespace brx
