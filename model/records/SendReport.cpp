/*
 * Expands the SendReport field list into the record's out-of-line definitions.
 */
#include "model/records/SendReport.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SendReport, BRX_SENDREPORT_FIELDS)

} // namespace brx
