#pragma once

// The Slack connection as the app model runs it: the task that checks the
// user's Slack identity, asks the lease and runs the socket; the socket's
// reports; the one entry of every incoming message event (the socket's and
// the catch-up's); and the dispatch that hands each event to its handler.

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/SlackMessageEvent.h"
#include "slack/SlackMentionContext.h"
#include "slack/SlackRetry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The body of the connection task (started by shell::restartSlack): the
// identity check with its back-off (5 s, doubled up to 300 s; a refused
// token ends it after one attempt), the workspace note, the lease (unless
// `alreadyLeased`) and the socket, until `stop` is cancelled. A stopped
// connection sets no status and reports nothing.
QCoro::Task<> runSlackConnection(AppModel& model, QString userToken, QString appToken, bool alreadyLeased,
                                 CancelToken stop);

// The socket's reports: connected (no reason) or lost (the reason); the
// third loss in a row is reported as a problem.
void slackSocketStatus(AppModel& model, std::optional<QString> reason);
// Slack's date and this computer's when a socket address came: how far
// this computer's clock runs ahead, kept only beyond a minute.
void noteSlackClock(AppModel& model, Timestamp slack, Timestamp here);

// Takes one event once per run (its key is kept before anything waits),
// hands it to `hand` (the dispatch unless a test says otherwise) and queues
// it again when the handling says so.
QCoro::Task<void> takeSlackEvent(AppModel& model, SlackMessageEvent event, SlackRetryHandler hand = {});

// What the dispatch hands events to. An empty member is the real handler;
// a test puts a recording stand-in in its place.
struct SlackHandlers {
    // Whether a card is the open reply card of the message channel:ts.
    std::function<bool(const Loop&, const QString& channel, const QString& ts)> isOpenReply;
    std::function<void(AppModel&, const QString& channel, const QString& ts)> messageDeleted;
    std::function<QCoro::Task<void>(AppModel&, QString channel, QString ts, QString text)> messageEdited;
    std::function<void(AppModel&, const SlackMessageEvent&)> noteAnswer;
    // The mention context of a message, read with the user's token.
    std::function<QCoro::Task<SlackMentionContext>(AppModel&, SlackMessageEvent, QString me)> mentionContext;
    std::function<QCoro::Task<SlackHandling>(AppModel&, SlackMessageEvent, SlackMentionContext)> handleMessage;
    std::function<QCoro::Task<bool>(AppModel&, SlackMessageEvent)> takeAgentRelayAnswer;
    std::function<bool(AppModel&, const SlackMessageEvent&)> handlePlanReply;
    // Whether a direct conversation is the one with `user`.
    std::function<QCoro::Task<bool>(AppModel&, QString channel, QString user)> dmIsWith;
    // Whether a note to self (plain text) is a capture, over the known people.
    std::function<bool(AppModel&, const QString& text)> isCaptureText;
    std::function<QCoro::Task<void>(AppModel&, QString text)> takeCapture;
    std::function<void(AppModel&, const SlackMessageEvent&)> noteQuestion;
    std::function<void(AppModel&, const SlackMessageEvent&)> noteOwnReply;
    std::function<QCoro::Task<void>(AppModel&, SlackMessageEvent)> afterOwnMessage;
};

// The handlers that belong to the areas above Slack: the judging of others'
// messages (handleMessage), the answers to the day's plan
// (handlePlanReply), the notes to self (isCaptureText, takeCapture) and the
// checks after the user's own message (afterOwnMessage). The
// program's composition root (shell/AppComposition.cpp) sets them once, as
// the core library loads; the dispatch takes them for the empty places.
void setSlackHandlersAbove(SlackHandlers handlers);

// The dispatch: deletions, edits, others' messages and the user's own.
QCoro::Task<SlackHandling> handleSlackEvent(AppModel& model, SlackMessageEvent event);
QCoro::Task<SlackHandling> handleSlackEvent(AppModel& model, SlackMessageEvent event, SlackHandlers handlers);

} // namespace brx::slack
