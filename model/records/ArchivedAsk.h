#pragma once

// A card whose Gmail message the user archived while it still asks
// something; the user is asked whether archiving should close such cards.

#include "foundation/Codec.h"

namespace brx {

// `id`: the card id; `messageId`: the card's Gmail message id.
//
// Still missing: the archive check of the loop closers adds these and the
// list's question line answers them.
struct ArchivedAsk {
#define BRX_ARCHIVEDASK_FIELDS(F) F(QString, id) F(QString, messageId)
    BRX_FIELDS(BRX_ARCHIVEDASK_FIELDS)
};
BRX_RECORD(ArchivedAsk)

} // namespace brx
