#pragma once

// Meeting times proposed in an exchange, and the answer to them.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/MailRefs.h"

#include <optional>
#include <vector>

namespace brx {

struct TimeProposal {
#define BRX_TIMEPROPOSAL_FIELDS(F) F(std::vector<DateInterval>, times) F(std::optional<RSVP>, answer)
    BRX_FIELDS(BRX_TIMEPROPOSAL_FIELDS)
};
BRX_RECORD(TimeProposal)

} // namespace brx
