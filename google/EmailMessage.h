#pragma once

// One Gmail message as an inbox read works through it.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/EmailAddress.h"

#include <vector>

namespace brx {

// `from`: the sender; `date`: when the message was sent; `to` and `cc`: the
// recipients; `body`: the plain text; `snippet`: Gmail's short excerpt. The
// message's ids come with the Gmail client.
using EmailAddresses = std::vector<EmailAddress>;
struct EmailMessage {
#define BRX_EMAILMESSAGE_FIELDS(F)                                                                           \
    F(EmailAddress, from)                                                                                    \
    F(Timestamp, date)                                                                                       \
    F(EmailAddresses, to)                                                                                    \
    F(EmailAddresses, cc)                                                                                    \
    F(QString, subject)                                                                                      \
    F(QString, body)                                                                                         \
    F(QString, snippet)
    BRX_FIELDS(BRX_EMAILMESSAGE_FIELDS)
};
BRX_RECORD(EmailMessage)

} // namespace brx
