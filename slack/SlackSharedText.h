#pragma once

// The text of one Slack message for a shared Slack card that reached this
// computer without it.

#include "model/records/SharedSlackText.h"

#include <QString>
#include <optional>
#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Looks the message `ts` of `channel` (a reply is read from its thread
// `replyThread`) up with the stored user token, and gives its text as plain
// text with the names Slack users go by here. Fails without a token or when
// Slack does not answer; neither the token nor the text is logged.
QCoro::Task<SharedSlackText> sharedSlackText(AppModel& model, QString channel, QString ts,
                                             std::optional<QString> replyThread);

} // namespace brx::slack
