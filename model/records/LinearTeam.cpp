/*
 * Builds LinearTeam's record functions from the field list in its header.
 */
#include "model/records/LinearTeam.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LinearTeam, BRX_LINEARTEAM_FIELDS)

} // namespace brx
