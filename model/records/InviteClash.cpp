#include "model/records/InviteClash.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(InviteClash, BRX_INVITECLASH_FIELDS)

} // namespace brx
