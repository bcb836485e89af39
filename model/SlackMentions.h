#pragma once

// The people a Slack message mentions. Pure.

#include "foundation/Codec.h"

namespace brx {

// The user ids mentioned in a Slack message text ("<@U024BE7LH>" and
// "<@W123|ann>"), in order, repeats kept: after each "<@", its leading run of
// letters and digits, when not empty.
TextList slackMentionIDs(const QString& text);

} // namespace brx
