#pragma once

// Writing the state of a card's item back to the to-do connector it came
// from: checking the item off, or putting it back.

#include "model/AgentRefs.h"

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// Puts the item of `item` back to open (`reopen`) or checks it off at its
// connector; true when the connector took the write. The writes of one item
// run one after the other in the order they were asked for (those of
// different items side by side); a check-off that went through marks the
// card's item completed.
QCoro::Task<bool> writeConnectorItem(AppModel& model, ConnectorRef item, bool reopen);
// Starts that write on its own; nothing waits for it and its answer is not
// used (the card's state was settled before).
void startConnectorItemWrite(AppModel& model, ConnectorRef item, bool reopen);

// The write itself, once the item's earlier writes are done: the reminders'
// store for "reminders", else the recipe's check-off or put-back tool with
// the one item id. An unknown or disconnected connector, or one without the
// tool, gives false quietly; a refusal is recorded as the connector's
// problem. A write whose answer says nothing sure of it (lost, a gateway's
// 5xx, unreadable) may have been done: nothing is
// recorded, and the connector's next read asks the service's list before
// anything is written again.
QCoro::Task<bool> performConnectorWrite(AppModel& model, ConnectorRef item, bool reopen);

} // namespace brx::connectors
