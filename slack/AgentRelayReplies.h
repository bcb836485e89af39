#pragma once

// The user's replies in the thread of a card relayed to their own Slack
// conversation (slack/AgentRelay.h): read as the answer to the waiting agent,
// as its next prompt, or told that the card was settled already.

#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/records/SlackMessageEvent.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The reply `text` read against the relay's questions: with none (or an
// empty list) a yes or a no (allow or deny); otherwise one answer line per
// question (the whole text for one question, its non-empty lines for more),
// each an option's number (or several for a multi-select question), an
// option's label in any case, or the user's own words. None when the reply
// cannot be read. Never an allow-always.
std::optional<AgentDecision> parseRelayAnswer(const QString& text, const std::optional<AgentQuestionList>& questions);

// Takes the user's own message when it is a reply in the thread of a relay
// still held: tells a settled card's thread so once, hands a next prompt or
// a decision to the waiting agent, or posts a hint in the thread. True when
// the message was taken (nothing else is done with it then).
bool handleRelayReply(AppModel& model, const SlackMessageEvent& event);

} // namespace brx::slack
