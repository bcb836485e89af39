#include "model/AppModel.h"

namespace brx {

// Still missing: the hand-off's steps (telling an agent, opening a link,
// sending a step's draft). Until they exist the main key does nothing on a
// hand-off.
void AppModel::continueHandoff(const QString&) {}

} // namespace brx
