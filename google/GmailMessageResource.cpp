/*
 * Expands the header's field lists into the record implementations, nested records before those
 * that hold them, so a field is added in the header alone.
 */
#include "google/GmailMessageResource.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(GmailMessageResource::Header, BRX_GMAILMESSAGERESOURCE_HEADER_FIELDS)
BRX_RECORD_IMPL(GmailMessageResource::Body, BRX_GMAILMESSAGERESOURCE_BODY_FIELDS)
BRX_RECORD_IMPL(GmailMessageResource::Part, BRX_GMAILMESSAGERESOURCE_PART_FIELDS)
BRX_RECORD_IMPL(GmailMessageResource, BRX_GMAILMESSAGERESOURCE_FIELDS)

} // namespace brx
