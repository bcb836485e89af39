/*
 * Generates the record code of Interaction from its field list.
 */
#include "list/Interaction.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Interaction, BRX_INTERACTION_FIELDS)

} // namespace brx
