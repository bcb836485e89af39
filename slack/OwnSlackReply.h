#pragma once

// The user's own Slack messages: one that answers a card waiting for the
// user in its conversation closes the card as "Replied in Slack"; one that
// arrives while that card is being sent waits until the send ends.

#include "model/records/SlackMessageEvent.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Takes one message the user wrote in Slack. A message the app posted
// itself changes nothing; one in the conversation of a card being sent is
// held for that card (replaySlackRepliesDuringSend hands it back);
// any other moves the reply mark of its conversation or thread forward
// (slack::noteSlackReply).
void closeAnsweredInSlack(AppModel& model, const SlackMessageEvent& event);

// Hands the messages held while the card `id` was being sent back to
// closeAnsweredInSlack, in order.
void replaySlackRepliesDuringSend(AppModel& model, const QString& id);

} // namespace brx::sending
