/*
 * Expands the record macro for ListKey over its shared field list.
 */
#include "list/ListKey.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ListKey, BRX_LISTKEY_FIELDS)

} // namespace brx
