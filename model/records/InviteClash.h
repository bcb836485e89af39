#pragma once

// What an invitation clashes with on the user's calendar.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// `title`: the clashing entry's title, when it has one; `time`: when it is;
// `eventID`: its calendar event, when known (an entry the user can move);
// both absent when only a busy time without a name was found.
struct InviteClash {
#define BRX_INVITECLASH_FIELDS(F)                                                                            \
    F(std::optional<QString>, title) F(DateInterval, time) F(std::optional<QString>, eventID)
    BRX_FIELDS(BRX_INVITECLASH_FIELDS)

    // "Clashes with " and the title ("something on your calendar" without
    // one), ", " and the start and end times of day joined by " – ".
    QString line() const;
};
BRX_RECORD(InviteClash)

} // namespace brx
