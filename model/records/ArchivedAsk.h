#pragma once

// A card whose Gmail message the user archived while it still asks
// something; the user is asked whether archiving should close such cards.

#include "foundation/Codec.h"

namespace brx {

// `id`: the card id; `messageId`: the card's Gmail message id when the
// archive was seen. Kept in memory only: a restart forgets the question and
// the next read queues the cards again.
struct ArchivedAsk {
#define BRX_ARCHIVEDASK_FIELDS(F) F(QString, id) F(QString, messageId)
    BRX_FIELDS(BRX_ARCHIVEDASK_FIELDS)
};
BRX_RECORD(ArchivedAsk)

} // namespace brx
