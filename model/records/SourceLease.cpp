#include "model/records/SourceLease.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SourceLease, BRX_SOURCELEASE_FIELDS)

} // namespace brx
