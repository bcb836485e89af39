#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: starting the user's own connectors at the service start.
QCoro::Task<> AppModel::startCustomConnectors() { co_return; }

} // namespace brx
