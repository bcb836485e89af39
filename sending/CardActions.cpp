#include "sending/CardActions.h"

#include "connectors/ConnectorWrites.h"
#include "model/records/CalendarDayNumber.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/records/Moment.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/TickGate.h"

namespace brx {

void sending::reopenConnectorItem(AppModel& model, const Loop& restored, const Loop& replaced) {
    if (!restored.connector || replaced.resolution != QStringLiteral("Marked done"))
        return;
    // Cleared (not set to false): the item is simply not completed here.
    list::setConnectorCompleted(model, restored.id, false);
    connectors::startConnectorItemWrite(model, *restored.connector, /*reopen=*/true);
}

} // namespace brx
