#pragma once

// The app model's handling of one Slack message event: the live events of
// the socket and the messages the catch-up reads alike.

#include "model/records/SlackMessageEvent.h"
#include "slack/SlackRetry.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Handles `event` on the main thread and tells whether it is done with it,
// or it is to be tried again (soon, or from a given time on); never fails.
// Nothing happens unless a Slack identity and the Slack user token are there;
// a message (channel and time) is handled once. The user's own top-level
// channel messages and direct messages are looked at for the cards they
// answer elsewhere (google/AnsweredElsewhere.h).
QCoro::Task<SlackHandling> handleSlackMessage(AppModel& model, SlackMessageEvent event);

// What a caller knows of a message beyond its event: the text as it has it,
// the sender's display name and address, the place it was written, whether
// the sender is outside the workspace, and whether the message is taken in
// even when its judgement falls below the sender's bar (a message the user
// brought back).
struct SlackMessageContext {
    QString text;
    QString fromName;
    std::optional<QString> fromEmail;
    QString place;
    bool outside = false;
    bool takeIn = false;
};
// Handles `event` as above, with what the caller knows of it.
QCoro::Task<SlackHandling> handleSlackMessage(AppModel& model, SlackMessageEvent event, SlackMessageContext context);

// Whether the user's last reply kept for the event's conversation (or
// thread) is later than the event.
bool userRepliedAfter(const AppModel& model, const SlackMessageEvent& event);

} // namespace brx::slack
