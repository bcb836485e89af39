#pragma once

// The last e-mail exchanged with a person: its subject and date.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// The last message exchanged with a person: its subject and date
// (meetings/BriefLookups.h).
struct LastEmail {
#define BRX_LASTEMAIL_FIELDS(F) F(QString, subject) F(Timestamp, date)
    BRX_FIELDS(BRX_LASTEMAIL_FIELDS)
};
BRX_RECORD(LastEmail)

} // namespace brx
