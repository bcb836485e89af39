#pragma once

// A coding agent's card relayed to the user's own Slack conversation while
// the user is away from the computer: when it goes, where, the message, the
// record kept of it (model/records/AgentWork.h) and the replies posted in its
// thread. Replies from the user are read in slack/AgentRelayReplies.h.

#include "foundation/APIError.h"
#include "model/records/AgentWork.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::slack {

// The most relay records kept; a new one pushes out the oldest.
inline constexpr qsizetype kMostAgentRelays = 30;
// The user counts as away after this long without input.
inline constexpr double kRelayAwaySeconds = 90;

// The Slack text (mrkdwn) of the card: a finished turn, questions (or a
// review request) or a permission request, each ending with the signature
// line. Every text of the agent in it has its credentials masked first; when
// masking cannot finish, the message is one generic line that shows none of
// them.
QString agentRelayMessage(const Loop& card);

// Asks for the card `id` to be relayed once the user is away: at once when
// the user has been idle 90 s, else after a wait of 90 s when the user has
// not come back by then. Nothing unless relaying when away is on and Slack
// is connected (token and identity); returns at once.
void relayWhenAway(AppModel& model, const QString& id);
// Posts the card `id` now when it qualifies: open, an agent's, not relayed
// before. The record is kept before the post leaves, so the card is posted
// at most once; a post whose answer never came is looked for in the
// conversation before anything else is decided.
QCoro::Task<void> relayToSlack(AppModel& model, QString id);

// The user's direct-message conversation with themselves: the one
// remembered, else the one the known partners or Slack's listing name, kept
// only once Slack says it is a direct message with `userId` itself. None
// when there is no such conversation.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> findOwnDMChannel(AppModel& model, QString token,
                                                                                  QString userId);

// Posts `text` and the signature line as a reply in the relay's thread, in a
// task of its own; nothing without a token or before the relay's message has
// a time stamp. A failure is dropped: no retry.
void replyInRelayThread(AppModel& model, const AgentRelay& relay, const QString& text);

// Keeps the kMostAgentRelays newest records by `askedAt` (equal times keep
// their order) and drops the rest.
void keepNewestAgentRelays(TextMap<AgentRelay>& relays);

} // namespace brx::slack
