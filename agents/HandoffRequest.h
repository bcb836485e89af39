#pragma once

// What a coding agent hands back to the user: a title and the steps left for
// them, with the agent work id of the card it belongs to when it worked on
// one.
//
// Still missing: the hand-off route of the local HTTP server that reads this
// from an agent's request, and each step's message for the user to send,
// which that route checks and hands on as the step's draft.

#include "foundation/Codec.h"
#include "foundation/Url.h"

#include <optional>
#include <vector>

namespace brx {

struct HandoffRequest {
    struct Step {
#define BRX_HANDOFFREQUEST_STEP_FIELDS(F)                                                                    \
    F(QString, title) F(std::optional<QString>, detail) F(std::optional<QString>, link) F(std::optional<QString>, copy)
        BRX_FIELDS(BRX_HANDOFFREQUEST_STEP_FIELDS)

        // The step's link, trimmed, when it is a web address with a host
        // (http or https, in any letter case); none otherwise.
        std::optional<Url> linkURL() const;
    };
    using StepList = std::vector<Step>;

#define BRX_HANDOFFREQUEST_FIELDS(F)                                                                         \
    F(QString, title)                                                                                        \
    F(HandoffRequest::StepList, steps)                                                                       \
    F(std::optional<QString>, project)                                                                       \
    F(std::optional<QString>, id)                                                                            \
    F(std::optional<QString>, agent)                                                                         \
    F(std::optional<QString>, card)
    BRX_FIELDS(BRX_HANDOFFREQUEST_FIELDS)
};
BRX_RECORD(HandoffRequest::Step)
BRX_RECORD(HandoffRequest)

} // namespace brx
