#include "service/BrenvixServer.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(BrenvixServer::SourceLease, BRX_BRENVIXSERVER_SOURCELEASE_FIELDS)
BRX_RECORD_IMPL(BrenvixServer::ClaimName, BRX_BRENVIXSERVER_CLAIMNAME_FIELDS)

} // namespace brx
