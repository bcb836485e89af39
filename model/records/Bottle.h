#pragma once

// A small moment the cleared-list scene can show: a title and a short note.

#include "foundation/Codec.h"

namespace brx {

// Still missing: the cleared-list scene picks its moments and shows them;
// until it is built no moment is ever picked.
struct Bottle {
#define BRX_BOTTLE_FIELDS(F) F(QString, id) F(QString, title) F(QString, note)
    BRX_FIELDS(BRX_BOTTLE_FIELDS)
};
BRX_RECORD(Bottle)

} // namespace brx
