#include "connectors/ConnectorsStart.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: starting the user's own connectors at the service start.
QCoro::Task<> connectors::startCustomConnectors(AppModel&) { co_return; }

} // namespace brx
