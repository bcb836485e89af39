#pragma once

// The menu-bar label: a symbol, a short text and whether something new came.

#include "foundation/Codec.h"

namespace brx {

struct Pill {
#define BRX_PILL_FIELDS(F) F(QString, symbol) F(QString, text) F(bool, hasNew)
    BRX_FIELDS(BRX_PILL_FIELDS)

    // The label before anything was computed.
    static Pill initial() { return {QStringLiteral("brenvix.mark"), QString(), false}; }
};
BRX_RECORD(Pill)

} // namespace brx
