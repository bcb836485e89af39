#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Whether the service account keeps the connections made on this computer: the
// setting is stored (an organisation's value still wins) and the connection
// sync starts over. On, the connections are synced at once; off, with a
// session, the account forgets every credential it keeps, and until the
// service has done so that stays pending (the user is told, and the sync
// cycle asks again).
QCoro::Task<void> setKeepsConnections(AppModel& model, bool keeps);

} // namespace brx::connectors
