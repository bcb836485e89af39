/*
 * Builds JoinedReport's record functions from the field list in its header.
 */
#include "model/records/JoinedReport.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(JoinedReport, BRX_JOINEDREPORT_FIELDS)

} // namespace brx
