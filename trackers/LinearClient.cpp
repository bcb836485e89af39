#include "trackers/LinearClient.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LinearClient::DueIssue, BRX_LINEARCLIENT_DUEISSUE_FIELDS)

} // namespace brx
