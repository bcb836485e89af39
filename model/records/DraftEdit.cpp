/*
 * Expands the record macro for DraftEdit over its header's field list.
 */
#include "model/records/DraftEdit.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(DraftEdit, BRX_DRAFTEDIT_FIELDS)

} // namespace brx
