#pragma once

// Writing the state of a card's item back to the user-added connector it
// came from.

#include "model/AgentRefs.h"

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Puts the item of `item` back to open (`reopen`) or checks it off at its
// connector, one write at a time per item; true when the connector took the
// write (connectors/StandIns.cpp).
QCoro::Task<bool> writeConnectorItem(AppModel& model, ConnectorRef item, bool reopen);
// Starts that write on its own; nothing waits for it and its answer is not
// used (the card's state was settled before).
void startConnectorItemWrite(AppModel& model, ConnectorRef item, bool reopen);

} // namespace brx::connectors
