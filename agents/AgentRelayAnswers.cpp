#include "agents/AgentRelayAnswers.h"

namespace brx {

// Still missing: matching the message to a relayed question's thread and
// handing its words to the waiting agent. Until then no message is taken as
// an answer, and each goes on to the rest of the handling.
QCoro::Task<bool> agents::takeAgentRelayAnswer(AppModel&, SlackMessageEvent) { co_return false; }

} // namespace brx
