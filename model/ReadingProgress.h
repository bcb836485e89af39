#pragma once

// How far a long mail read has got: a catch-up of the inbox or a look back
// over past mail. The model holds it while such a read runs.

#include "foundation/Codec.h"
#include "foundation/Enum.h"

namespace brx {

struct ReadingProgress {
    enum class Kind { catchUp, lookBack };

    // `done` of `total` messages handled; `checkingSent` while the read
    // looks through the sent mail.
#define BRX_READINGPROGRESS_FIELDS(F)                                                                        \
    F(ReadingProgress::Kind, kind) F(qint64, done) F(qint64, total) F(bool, checkingSent)
    BRX_FIELDS(BRX_READINGPROGRESS_FIELDS)
};
BRX_ENUM(ReadingProgress::Kind, "catchUp", "lookBack")
BRX_RECORD(ReadingProgress)

} // namespace brx
