// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "model/AppModel.h"
#include "sending/SendLoop.h"

namespace brx {

// Still missing: Slack replies that came in during a send are replayed once
// sending exists.
void AppModel::replaySlackRepliesDuringSend(const QString&) {}

// Still missing: sending through the service (a service session and the
// lease of the item's source). Until it exists nothing is sent that way.
bool sending::mayServerSend(const AppModel&, const Loop&) { return false; }

} // namespace brx
