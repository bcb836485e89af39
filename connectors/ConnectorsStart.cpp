#include "connectors/ConnectorsStart.h"

#include "connectors/RemindersConnector.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

// Still missing: building the recipe connectors' clients at the service start.
// The reminders' connection is brought up to date after them.
QCoro::Task<> connectors::startCustomConnectors(AppModel& model) {
    QCoro::Task<> refreshing = refreshRemindersConnected(model);
    co_await std::move(refreshing);
}

} // namespace brx
