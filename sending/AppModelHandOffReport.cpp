#include "model/AppModel.h"

namespace brx {

// Still missing: the send reports of hand-offs. Until hand-offs are sent
// there is no report of one to drop.
void AppModel::forgetHandOffReport(const QString&) {}

} // namespace brx
