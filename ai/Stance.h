#pragma once

// The stance of a drafted reply.

#include "foundation/Codec.h"

#include <optional>

namespace brx {

struct Stance {
    // `draft` is the draft the stance was made for.
#define BRX_STANCE_FIELDS(F)                                                                                 \
    F(QString, text) F(bool, commits) F(QString, draft) F(std::optional<QString>, yes)
    BRX_FIELDS(BRX_STANCE_FIELDS)
};
BRX_RECORD(Stance)

} // namespace brx
