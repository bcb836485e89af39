// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "agents/Handoff.h"
#include "model/AppModel.h"

namespace brx {

// Still missing: the hand-off's steps (telling an agent, opening a link,
// sending a step's draft). Until they exist the main key does nothing on a
// hand-off.
void agents::continueHandoff(AppModel&, const QString&) {}

} // namespace brx
