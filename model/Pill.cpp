/*
 * Supplies the record implementation of the menu-bar label from its field list.
 */
#include "model/Pill.h"

#include "foundation/CodecImpl.h"

namespace brx {
BRX_RECORD_IMPL(Pill, BRX_PILL_FIELDS)
}
