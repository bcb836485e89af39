// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "model/AppModel.h"
#include "sending/SendLoop.h"

namespace brx {

// Still missing: Slack replies that came in during a send are replayed once
// sending exists.
void AppModel::replaySlackRepliesDuringSend(const QString&) {}

} // namespace brx
