/*
 * Provides the out-of-line record code generated from the header's field list.
 */
#include "model/records/MenuState.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MenuState, BRX_MENUSTATE_FIELDS)

} // namespace brx
