#include "model/AppModel.h"

namespace brx {

// Still missing: Slack replies that came in during a send are replayed once
// sending exists.
void AppModel::replaySlackRepliesDuringSend(const QString&) {}

} // namespace brx
