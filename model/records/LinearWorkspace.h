#pragma once

// What reading the teams with a Linear API key learns: whose key it is and
// the teams of that user.

#include "foundation/Codec.h"
#include "model/records/LinearTeam.h"

#include <vector>

namespace brx {

// `viewerID`: Linear's id of the user who owns the key; `teams`: that user's
// teams, in Linear's order.
struct LinearWorkspace {
#define BRX_LINEARWORKSPACE_FIELDS(F) F(QString, viewerID) F(std::vector<LinearTeam>, teams)
    BRX_FIELDS(BRX_LINEARWORKSPACE_FIELDS)
};
BRX_RECORD(LinearWorkspace)

} // namespace brx
