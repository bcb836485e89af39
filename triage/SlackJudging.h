#pragma once

// The judgment of one Slack message from somebody else: a reply card with a
// draft in the user's style, a left-out entry, or a wait while the AI is
// paused. Main thread.

#include "model/MailRefs.h"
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

// The card of the message, or a left-out entry ("slack:" + channel + ":" +
// ts) kept once, or a wait until an AI pause ends when only the fallback
// rules judged a message they would not raise. The user's own reply in the
// conversation, a newer card of it, an edit and a deletion that come while
// the judgment or the draft is awaited win over the message. A failed
// judgment is reported as "Couldn't check a Slack message: " under the AI
// and answers `retry` when it may pass, else `done`.
QCoro::Task<SlackHandling> judgeSlackMessage(AppModel& model, SlackJudging message);

// The Slack reference of the message's card and left-out entry: its channel,
// ts and sender; the reply's thread (the message's thread, none for a direct
// or group message that is no reply, else the message itself); the place;
// `outside` only when true.
SlackRef slackMessageRef(const SlackMessageEvent& event, const QString& place, bool outside);

} // namespace brx::slack
