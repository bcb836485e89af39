#pragma once

// The morning plan as posted to Slack, kept so that the post can be updated.

#include "foundation/Codec.h"

namespace brx {

// `channel` and `ts`: the posted message; `ids`: the cards the plan named, in
// order.
//
// Still missing: posting the plan and updating the post come with the Slack
// client.
struct SlackPlanPost {
#define BRX_SLACKPLANPOST_FIELDS(F) F(QString, channel) F(QString, ts) F(TextList, ids)
    BRX_FIELDS(BRX_SLACKPLANPOST_FIELDS)
};
BRX_RECORD(SlackPlanPost)

} // namespace brx
