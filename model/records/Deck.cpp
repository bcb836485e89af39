/*
 * Expands the record macro for Deck over its header's field list.
 */
#include "model/records/Deck.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Deck, BRX_DECK_FIELDS)

} // namespace brx
