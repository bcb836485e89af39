#pragma once

// The latest burst of coding-agent sessions that finished close together and
// are told to the user as one banner.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// `banner`: the grouped notification's identifier, none while the burst has
// one card; `cards`: the waiting cards' ids, oldest first; `lastAt`: when the
// latest card joined. Noting a finished session and the banner's wording
// are day/AgentsFinished.h.
struct FinishedTogether {
#define BRX_FINISHEDTOGETHER_FIELDS(F) F(std::optional<QString>, banner) F(TextList, cards) F(Timestamp, lastAt)
    BRX_FIELDS(BRX_FINISHEDTOGETHER_FIELDS)
};
BRX_RECORD(FinishedTogether)

} // namespace brx
