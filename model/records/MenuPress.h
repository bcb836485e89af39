#pragma once

// A list key asked for from the menu. Each press has a new id, so choosing
// the same command twice gives two different presses and the list acts twice.

#include "foundation/Codec.h"
#include "model/records/ListKey.h"

namespace brx {

struct MenuPress {
#define BRX_MENUPRESS_FIELDS(F) F(ListKey, key) F(QString, id)
    BRX_FIELDS(BRX_MENUPRESS_FIELDS)

    // A press of `key` with a new id.
    static MenuPress of(ListKey key);
};
BRX_RECORD(MenuPress)

} // namespace brx
