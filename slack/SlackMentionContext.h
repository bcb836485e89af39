#pragma once

// What the handling of a channel message needs to tell whether it speaks to
// the user: the names the user goes by, and whether it replies in a thread
// the user started or wrote in.

#include "foundation/Codec.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackClient.h"

#include <QCoro/QCoroTask>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// `names`: none when the message needs no name test.
struct SlackMentionContext {
    std::optional<TextList> names;
    bool inThread = false;
    friend bool operator==(const SlackMentionContext&, const SlackMentionContext&) = default;
};

// Reads the user's own Slack profile once (`slackOwnNames`), the first
// time a channel message needs it.
QCoro::Task<SlackMentionContext> slackMentionContext(AppModel& model, SlackMessageEvent event, QString me,
                                                     SlackClient client);

} // namespace brx::slack
