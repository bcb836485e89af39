#pragma once

// The preparation steps written for one target (a meeting or a person).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `text`: the steps as the user or the agent wrote them; `updatedAt`: their
// last change.
//
// Still missing: writing, editing and keeping the steps in prep-steps.json
// come with meeting preparation.
struct PrepSteps {
#define BRX_PREPSTEPS_FIELDS(F) F(QString, text) F(Timestamp, updatedAt)
    BRX_FIELDS(BRX_PREPSTEPS_FIELDS)
};
BRX_RECORD(PrepSteps)

} // namespace brx
