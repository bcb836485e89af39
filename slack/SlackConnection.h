#pragma once

// The Slack connection as the app model runs it: the task that checks the
// user's Slack identity, asks the lease and runs the socket; the socket's
// reports; the one entry of every incoming message event (the socket's and
// the catch-up's); and the dispatch that hands each event to its handler.

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackRetry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The body of the connection task (started by shell::restartSlack): the
// identity check with its back-off, the workspace note, the lease (unless
// `alreadyLeased`) and the socket, until `stop` is cancelled.
QCoro::Task<> runSlackConnection(AppModel& model, QString userToken, QString appToken, bool alreadyLeased,
                                 CancelToken stop);

// The socket's reports: connected (no reason) or lost (the reason).
void slackSocketStatus(AppModel& model, std::optional<QString> reason);
// Slack's date and this computer's when a socket address came.
void noteSlackClock(AppModel& model, Timestamp slack, Timestamp here);

// Takes one event once per run, handles it and queues it again when the
// handling says so.
QCoro::Task<void> takeSlackEvent(AppModel& model, SlackMessageEvent event);
// The dispatch: deletions, edits, others' messages and the user's own.
QCoro::Task<SlackHandling> handleSlackEvent(AppModel& model, SlackMessageEvent event);

} // namespace brx::slack
