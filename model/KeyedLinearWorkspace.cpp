/*
 * Passes the header's field list to the record macro, so a new field is added there only.
 */
#include "model/KeyedLinearWorkspace.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(KeyedLinearWorkspace, BRX_KEYEDLINEARWORKSPACE_FIELDS)

} // namespace brx
