/*
 * Expands the FirstThing record's implementation from the field list in its header.
 */
#include "model/records/FirstThing.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(FirstThing, BRX_FIRSTTHING_FIELDS)

} // namespace brx
