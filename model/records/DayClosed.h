#pragma once

// The record of the last time the user closed the day. It lives only for
// the run and is never saved.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Toast.h"

namespace brx {

// `at`: when the user closed the day; `until`: the next morning, up to which
// the closed-day line shows; `back`: when the day comes back ("back at …");
// `undo`: the toast the close showed, whose id ties the record to it.
// Written by closing the day (day/DayClosed.h); cleared by undoing it.
struct DayClosed {
#define BRX_DAYCLOSED_FIELDS(F) F(Timestamp, at) F(Timestamp, until) F(Timestamp, back) F(Toast, undo)
    BRX_FIELDS(BRX_DAYCLOSED_FIELDS)

    // Equal when all four fields are equal (the toast by its own equality).
    friend bool operator==(const DayClosed& a, const DayClosed& b) = default;
};

} // namespace brx
