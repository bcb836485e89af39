#pragma once

// One Slack profile read at a time per person: handlings of messages that
// overlap (a burst on the socket) would otherwise each read the profile of
// the same person not yet in the directory.

#include "foundation/APIError.h"
#include "slack/SlackClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Reads the profile of `id` ("users.info") with `client`. When another
// handling is reading it already, waits for that read to end and gives
// none: the caller looks at the directory again (and reads itself when the
// other read failed).
QCoro::Task<std::optional<std::expected<SlackClient::Person, RequestError>>>
readSlackPersonOnce(AppModel& model, SlackClient client, QString id);

} // namespace brx::slack
