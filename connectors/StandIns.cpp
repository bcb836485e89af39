// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "connectors/ConnectorWrites.h"

#include "connectors/RemindersConnector.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcConnectorWrites, "brenvix.connectors")

} // namespace

// Still missing: the writes to user-added recipe connectors (their service
// call and the queue of one write per item). Until then nothing is written
// there and the write counts as not taken; the reminders' own store takes its
// items' writes.
QCoro::Task<bool> connectors::writeConnectorItem(AppModel& model, ConnectorRef item, bool reopen) {
    if (item.id == QLatin1String("reminders")) {
        QCoro::Task<bool> writing = setReminderCompleted(model, std::move(item.item), reopen);
        co_return co_await std::move(writing);
    }
    qCInfo(lcConnectorWrites) << "Brenvix: writing to a connector is not built yet";
    co_return false;
}

} // namespace brx
