#pragma once

// A Linear workspace together with the API key it was read with, so that a
// workspace read with another key is never taken for the current one. Held in
// memory only; never saved.

#include "foundation/Codec.h"
#include "model/records/LinearWorkspace.h"

namespace brx {

struct KeyedLinearWorkspace {
#define BRX_KEYEDLINEARWORKSPACE_FIELDS(F) F(QString, key) F(LinearWorkspace, workspace)
    BRX_FIELDS(BRX_KEYEDLINEARWORKSPACE_FIELDS)
};
BRX_RECORD(KeyedLinearWorkspace)

} // namespace brx
