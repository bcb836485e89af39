#pragma once

// The preparation steps written for one target (a meeting or a person).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `text`: the user's steps for one owner (empty: none); `updatedAt`: their
// last change, on whichever computer made it.
//
// Changed through model/PrepStepsChanges.h, kept in prep-steps.json
// (model/records/PrepStepsFile.h); the limits: PrepStepsFact.h.
struct PrepSteps {
#define BRX_PREPSTEPS_FIELDS(F) F(QString, text) F(Timestamp, updatedAt)
    BRX_FIELDS(BRX_PREPSTEPS_FIELDS)
};
BRX_RECORD(PrepSteps)

} // namespace brx
