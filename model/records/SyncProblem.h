#pragma once

// The trouble the graph sync with the service is in: since when it has been
// failing and the readable reason of its last failure.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

struct SyncProblem {
#define BRX_SYNCPROBLEM_FIELDS(F) F(Timestamp, since) F(QString, reason)
    BRX_FIELDS(BRX_SYNCPROBLEM_FIELDS)
};
BRX_RECORD(SyncProblem)

} // namespace brx
