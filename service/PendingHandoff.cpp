#include "service/PendingHandoff.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(PendingHandoff, BRX_PENDINGHANDOFF_FIELDS)

} // namespace brx
