/*
 * Supplies the implementation half of the DriveFile record from its field list.
 */
#include "google/DriveFile.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(DriveFile, BRX_DRIVEFILE_FIELDS)

} // namespace brx
