#pragma once

// The judgment of one Slack message from somebody else: a reply card with a
// draft in the user's style, a left-out entry, or a wait while the AI is
// paused. Main thread.

#include "model/records/SlackMessageEvent.h"
#include "slack/SlackRetry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// `text`: the message as plain text; `name`: the sender's display name;
// `email` as Slack gave it; `place`: "Direct message", "Group message",
// "#" + a channel's name, "a channel" or "Slack"; `outside`: a question from
// another organisation that does not concern the user otherwise;
// `broughtIn`: the user brought the message back from the left-out list, so
// it is raised whatever its score.
struct SlackJudging {
    SlackMessageEvent event;
    QString text;
    QString name;
    std::optional<QString> email;
    std::optional<QTimeZone> timeZone;
    QString place;
    bool outside = false;
    bool broughtIn = false;
};

QCoro::Task<SlackHandling> judgeSlackMessage(AppModel& model, SlackJudging message);

} // namespace brx::slack
