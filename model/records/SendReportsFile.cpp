/*
 * Expands the SendReportsFile field list into the record's out-of-line definitions.
 */
#include "model/records/SendReportsFile.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SendReportsFile, BRX_SENDREPORTSFILE_FIELDS)

} // namespace brx
