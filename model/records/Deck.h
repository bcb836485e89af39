#pragma once

// A run through the user's list one card at a time: the card ids it goes
// through in their order at the start, the ids the user skipped, and when it
// started. It lives in memory only; going through it is day/Deck.h.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

struct Deck {
#define BRX_DECK_FIELDS(F) F(TextList, queue) F(TextSet, skipped) F(Timestamp, startedAt)
    BRX_FIELDS(BRX_DECK_FIELDS)
};
BRX_RECORD(Deck)

} // namespace brx
