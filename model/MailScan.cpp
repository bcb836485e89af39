/*
 * Runs the record macro over MailScan's field list from the header.
 */
#include "model/MailScan.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MailScan, BRX_MAILSCAN_FIELDS)

} // namespace brx
