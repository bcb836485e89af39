#pragma once

// A team of the user's Linear workspace.

#include "foundation/Codec.h"

namespace brx {

// `id`: Linear's team id; `name`: the team's name; `key`: its short key,
// empty when Linear gives none.
struct LinearTeam {
#define BRX_LINEARTEAM_FIELDS(F) F(QString, id) F(QString, name) F(QString, key)
    BRX_FIELDS(BRX_LINEARTEAM_FIELDS)
};
BRX_RECORD(LinearTeam)

} // namespace brx
