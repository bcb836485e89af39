/*
 * Expands the header's field list into the record functions of LinearWorkspace.
 */
#include "model/records/LinearWorkspace.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LinearWorkspace, BRX_LINEARWORKSPACE_FIELDS)

} // namespace brx
