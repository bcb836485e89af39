#pragma once

// How one mail message was judged, as this computer tells the service and
// the service tells what it judged itself.

#include "foundation/Codec.h"
#include "foundation/Enum.h"

#include <optional>

namespace brx {

// `rule`: the rule or reason that decided the outcome, when one did;
// `needsReply` and `bar`: the needs-reply score and the bar it was held
// against; `byRules`: judged by the triage rules rather than the model.
//
// While the list is shared, the mail reading records a judgement per message
// (at most 1,000 waiting); the push sends each as the body of the message's
// read mark and forgets them once the service took every mark. Pulled read
// marks carry another computer's judgement only for the service: what the
// service itself judged comes back in its comparison of readings
// (service/ServerDifference.h).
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
