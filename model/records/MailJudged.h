#pragma once

// How one mail message was judged, kept in step with the user's other Macs
// through the service.

#include "foundation/Codec.h"
#include "foundation/Enum.h"

#include <optional>

namespace brx {

// `rule`: the rule or reason that decided the outcome, when one did;
// `needsReply` and `bar`: the needs-reply score and the bar it was held
// against; `byRules`: judged by the triage rules rather than the model.
//
// The mail reading records a judgement per message, pushed with its read
// mark. Still missing: taking in the judgments pulled from the graph.
struct MailJudged {
    enum class Outcome { card, noReply, bulk, answered, filtered, muted, elsewhere };

#define BRX_MAILJUDGED_FIELDS(F)                                                                             \
    F(MailJudged::Outcome, outcome)                                                                          \
    F(std::optional<QString>, rule)                                                                          \
    F(std::optional<double>, needsReply)                                                                     \
    F(std::optional<double>, bar)                                                                            \
    F(std::optional<bool>, byRules)                                                                          \
    F(std::optional<bool>, bulk)                                                                             \
    F(bool, starred)
    BRX_FIELDS(BRX_MAILJUDGED_FIELDS)
};
BRX_RECORD(MailJudged)

BRX_ENUM(MailJudged::Outcome, "card", "no_reply", "bulk", "answered", "filtered", "muted", "elsewhere")

} // namespace brx
