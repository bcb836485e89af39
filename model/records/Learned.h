#pragma once

// A lesson the sorting learned from the user about one person, kept in the
// settings (Preferences::learned).

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"

namespace brx {

struct Learned {
    // Show fewer of this person's messages, or look closer at their mail.
    enum class Kind { fewer, closer };

#define BRX_LEARNED_FIELDS(F) F(QString, person) F(QString, name) F(Learned::Kind, kind) F(Timestamp, at)
    BRX_FIELDS(BRX_LEARNED_FIELDS)
};
BRX_RECORD(Learned)

BRX_ENUM(Learned::Kind, "fewer", "closer")

} // namespace brx
