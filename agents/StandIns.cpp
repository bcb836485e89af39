// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "agents/AgentWaits.h"
#include "agents/Handoff.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the hand-off's steps (telling an agent, opening a link,
// sending a step's draft). Until they exist the main key does nothing on a
// hand-off.
void agents::continueHandoff(AppModel&, const QString&) {}

// Still missing: the agent bridge's tests of a destructive command. Until they
// exist every shell command an agent asks to run counts as destructive, so
// that it is never allowed without a look at its card.
bool agents::agentCommandIsDestructive(const AppModel&, const Loop& card) {
    return card.kind == Loop::Kind::approval && card.agent && card.agent->tool &&
           *card.agent->tool == QLatin1String("Bash") && card.agent->detail.has_value();
}

} // namespace brx
