#pragma once

// A plan being put on the calendar whose entries may have been written
// although not every answer came: kept with the saved state, so that the
// same plan asked for again (here or after a restart) looks for its entries
// by the plan's marker before it writes any of them again.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <vector>

namespace brx {

using PlanSlots = std::vector<DateInterval>;

// Known by its plan id (the marker its entries carry). `plan`: what was
// asked for, as the placing code words it, to know the same plan again;
// `account`: the address written to; `held`: holds rather than plain events;
// `times`: the slots being written, in order; `since`: when it was recorded.
struct PlanMaybeWritten {
#define BRX_PLANMAYBEWRITTEN_FIELDS(F)                                                                       \
    F(QString, plan)                                                                                         \
    F(QString, account)                                                                                      \
    F(bool, held)                                                                                            \
    F(PlanSlots, times)                                                                                      \
    F(Timestamp, since)
    BRX_FIELDS(BRX_PLANMAYBEWRITTEN_FIELDS)
};
BRX_RECORD(PlanMaybeWritten)

} // namespace brx
