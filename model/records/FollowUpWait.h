#pragma once

// A sent mail thread the user waits on for an answer, until a time.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `account`: the address of the Google account the thread is in.
struct FollowUpWait {
#define BRX_FOLLOWUPWAIT_FIELDS(F) F(QString, threadId) F(QString, account) F(Timestamp, until)
    BRX_FIELDS(BRX_FOLLOWUPWAIT_FIELDS)
};
BRX_RECORD(FollowUpWait)

} // namespace brx
