/*
 * Builds ConnectionReport's out-of-line record code from the header's field list.
 */
#include "model/records/ConnectionReport.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(ConnectionReport, BRX_CONNECTIONREPORT_FIELDS)

} // namespace brx
