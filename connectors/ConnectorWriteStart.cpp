/*
 * Starts the write that marks a connector item done or reopens it, handing the task off so the
 * caller need not wait for it.
 */
#include "connectors/ConnectorWrites.h"

#include "model/AgentRefs.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

QCoro::Task<> writeItem(ModelPointer model, ConnectorRef item, bool reopen) {
    // The guarded pointer lets the task end quietly if the model is gone.
    if (!model)
        co_return;
    (void)co_await connectors::writeConnectorItem(*model, std::move(item), reopen);
}

} // namespace

void connectors::startConnectorItemWrite(AppModel& model, ConnectorRef item, bool reopen) {
    handOff(writeItem(ModelPointer(&model), std::move(item), reopen),
            reopen ? "connector item reopen" : "connector item done");
}

} // namespace brx
