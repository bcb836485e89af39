#pragma once

// A message in a bottle on the beach of the all-clear scenes: its id (as
// "day30" or "done100"), the note's title and its text.

#include "foundation/Codec.h"

namespace brx {

struct Bottle {
#define BRX_BOTTLE_FIELDS(F) F(QString, id) F(QString, title) F(QString, note)
    BRX_FIELDS(BRX_BOTTLE_FIELDS)
};
BRX_RECORD(Bottle)

} // namespace brx
