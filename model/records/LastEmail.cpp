/*
 * Expands the header's field list into the record functions of LastEmail.
 */
#include "model/records/LastEmail.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(LastEmail, BRX_LASTEMAIL_FIELDS)

} // namespace brx
