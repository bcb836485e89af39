#pragma once

// The way back from a person page: the id of the item that had the focus and
// the id of the item whose detail panel was open before the first person page
// opened. Never saved.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct PersonReturn {
#define BRX_PERSONRETURN_FIELDS(F) F(std::optional<QString>, focused) F(std::optional<QString>, shown)
    BRX_FIELDS(BRX_PERSONRETURN_FIELDS)
};
BRX_RECORD(PersonReturn)

} // namespace brx
