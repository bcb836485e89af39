#include "service/BrenvixSession.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(BrenvixSession, BRX_BRENVIXSESSION_FIELDS)

} // namespace brx
