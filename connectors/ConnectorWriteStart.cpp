#include "connectors/ConnectorWrites.h"

#include "model/AppModel.h"
#include "model/TickGate.h"

#include <QPointer>

namespace brx {

namespace {

QCoro::Task<> writeItem(QPointer<AppModel> model, ConnectorRef item, bool reopen) {
    if (!model)
        co_return;
    (void)co_await connectors::writeConnectorItem(*model, std::move(item), reopen);
}

} // namespace

void connectors::startConnectorItemWrite(AppModel& model, ConnectorRef item, bool reopen) {
    handOff(writeItem(QPointer<AppModel>(&model), std::move(item), reopen),
            reopen ? "connector item reopen" : "connector item done");
}

} // namespace brx
