/*
 * Supplies the implementation half of the EmailMessage record from its field list.
 */
#include "google/EmailMessage.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(EmailMessage, BRX_EMAILMESSAGE_FIELDS)

} // namespace brx
