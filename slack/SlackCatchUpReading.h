#pragma once

// The catch-up's reading of one conversation, one page at a time: its
// history, then its threads (those the user waits on first), keeping the
// messages that matter to the user and handing them on, in time order, to
// the same handling the socket's messages get.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "model/records/SlackCatchUpWork.h"
#include "slack/SlackClient.h"
#include "model/records/SlackMessageEvent.h"

#include <expected>
#include <functional>
#include <qcoro/qcorotask.h>
#include <span>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Slack's error words that end one thread, make one conversation unreadable,
// or say the token no longer works.
extern const TextList catchUpThreadGoneErrors;
extern const TextList catchUpUnreadableErrors;
extern const TextList slackAuthErrorWords;

// True when `error` is Slack's refusal with one of `codes` as its whole
// word; never for a temporary failure or a word of slackAuthErrorWords.
bool isSlackErrorAmong(const RequestError& error, std::span<const QString> codes);

// A time as Slack's "oldest": seconds since 1970 with six decimals.
QString slackOldestText(Timestamp at);

// Reads at most one page of conversation `id` (spending one unit of `budget`
// for its request) and takes its messages in. A thread gone ends that
// thread, a conversation Slack refuses becomes unreadable; any other failure
// is returned. No request is made for a conversation that is not in the work,
// unreadable or read to its end.
QCoro::Task<std::expected<void, RequestError>> readCatchUpStep(AppModel& model, SlackCatchUpWork& work, QString id,
                                                               QString token, QString me, QString team, int& budget,
                                                               CancelToken cancel = CancelToken());

// The threads of `channel` the user waits on: those of their Slack questions
// and of their open Slack cards.
TextSet catchUpThreadsOfInterest(const AppModel& model, const QString& channel);

// Moves the history read of `conversation` on after `page`, noting the
// threads to follow (waiting ones when they are of interest).
void applyCatchUpHistoryPage(const AppModel& model, SlackCatchUpConversation& conversation,
                             const SlackHistoryPage& page);

// Whether a channel message matters to the user `me` of `team`: their own,
// one that mentions them, or a question from another organisation in a
// shared channel.
bool catchUpKeepsMessage(const SlackMessageEvent& message, const SlackCatchUpConversation& conversation,
                         const QString& me, const QString& team);

// Whether a card already covers `message` (received or closed at or after it).
bool catchUpCardCovers(const AppModel& model, const SlackMessageEvent& message);

// What takes one message in: takeSlackEvent, unless a test says
// otherwise.
using SlackMessageHandler = std::function<QCoro::Task<>(AppModel&, SlackMessageEvent)>;

// Notes the user's own newest replies, then hands the messages on in time
// order, one at a time, leaving out those a card covers; ends quietly once
// the connected Slack user is no longer `me` of `team`.
QCoro::Task<> takeInCatchUpMessages(AppModel& model, std::vector<SlackMessageEvent> messages, QString me,
                                    QString team, SlackMessageHandler hand = {});

} // namespace brx::slack
