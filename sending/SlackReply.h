#pragma once

// The reply to a Slack card: posted by the service when it holds the card's
// Slack and the reply is not also sent to the channel, else from this
// computer with the user's own token under the service's claim.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Whether the reply is also sent to the channel: only a reply in a thread
// whose card asks for it.
bool slackReplyBroadcasts(const Loop& card);
// The text posted: the draft, with a mention of the card's `mention` user in
// front when it has one.
QString slackReplyText(const Loop& card, const QString& draft);

// Posts the reply of a Slack card whose undo window has ended. Ends with the
// card closed, marked unsure or failed, or back on the list with the problem
// said; the user's own Slack messages held meanwhile are replayed except
// after a plain failure.
QCoro::Task<> sendSlackReply(AppModel& model, Loop card);

} // namespace brx::sending
