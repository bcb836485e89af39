#pragma once

// The morning plan as posted to Slack, kept in memory so that replies in its
// thread can be read.

#include "foundation/Codec.h"

namespace brx {

// `channel` and `ts`: the posted message; `ids`: the cards the plan named, in
// order. Never saved: after a restart no plan is known.
struct SlackPlanPost {
#define BRX_SLACKPLANPOST_FIELDS(F) F(QString, channel) F(QString, ts) F(TextList, ids)
    BRX_FIELDS(BRX_SLACKPLANPOST_FIELDS)
};
BRX_RECORD(SlackPlanPost)

} // namespace brx
