// Still missing: the bridge's extras of a customer report (starting a coding
// agent on it). Until they exist a report card gets none.

#include "agents/AgentExtras.h"

namespace brx {

std::vector<CardExtra> agents::agentExtras(AppModel&, const Loop&) { return {}; }

} // namespace brx
