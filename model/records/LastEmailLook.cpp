/*
 * Expands the header's field list into the record functions of LastEmailLook.
 */
#include "model/records/LastEmailLook.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LastEmailLook, BRX_LASTEMAILLOOK_FIELDS)

} // namespace brx
