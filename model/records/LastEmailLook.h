#pragma once

// One look for the last e-mail exchanged with a person, and when it was made.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/LastEmail.h"

#include <optional>

namespace brx {

// `found`: the last message, absent when the accounts were searched and hold
// none with the person; `at`: the model's clock when the look finished.
struct LastEmailLook {
#define BRX_LASTEMAILLOOK_FIELDS(F) F(std::optional<LastEmail>, found) F(Timestamp, at)
    BRX_FIELDS(BRX_LASTEMAILLOOK_FIELDS)
};
BRX_RECORD(LastEmailLook)

} // namespace brx
