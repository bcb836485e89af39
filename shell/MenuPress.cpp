/*
 * Defines the record members of MenuPress from its field list.
 */
#include "shell/MenuPress.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MenuPress, BRX_MENUPRESS_FIELDS)

} // namespace brx
