#pragma once

// A mail message judged by one of the user's rules rather than the model.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

namespace brx {

// `id`: the Gmail message id; `account`: the account address.
struct RuleJudged {
#define BRX_RULEJUDGED_FIELDS(F) F(QString, id) F(QString, account) F(Timestamp, receivedAt)
    BRX_FIELDS(BRX_RULEJUDGED_FIELDS)
};
BRX_RECORD(RuleJudged)

} // namespace brx
