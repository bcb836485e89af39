#pragma once

// The limits of the user's prep steps, and one owner's steps as a graph fact
// between the user's computers.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>

namespace brx {

// At most this many user-perceived characters...
inline constexpr qsizetype kPrepStepsCharacterLimit = 1000;
// ...and, since one character may hold any number of combining marks, at
// most this many UTF-16 code units.
inline constexpr qsizetype kPrepStepsCodeUnitLimit = 8000;

// Whether a text stays within both limits.
bool prepStepsFitLimits(QStringView text);

// `owner` is the owner key in clear; `text` and `updatedAt` as in PrepSteps.
struct PrepStepsFact {
#define BRX_PREPSTEPSFACT_FIELDS(F) F(QString, owner) F(QString, text) F(Timestamp, updatedAt)
    BRX_FIELDS(BRX_PREPSTEPSFACT_FIELDS)

    // "prep:" and the lower-case hex of the first 12 bytes of the SHA-256
    // digest of the key's UTF-8 bytes: 29 characters, the same everywhere.
    static QString graphID(const QString& owner);
};
BRX_RECORD(PrepStepsFact)

} // namespace brx
