#pragma once

// One Gmail message as an inbox read works through it.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/EmailAddress.h"

namespace brx {

// `from`: the sender; `date`: when the message was sent. The rest of the
// message (ids, recipients, subject, body) comes with the Gmail client.
struct EmailMessage {
#define BRX_EMAILMESSAGE_FIELDS(F) F(EmailAddress, from) F(Timestamp, date)
    BRX_FIELDS(BRX_EMAILMESSAGE_FIELDS)
};
BRX_RECORD(EmailMessage)

} // namespace brx
