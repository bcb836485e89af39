#include "sending/CardActions.h"

#include "connectors/ConnectorWrites.h"
#include "model/records/CalendarDayNumber.h"
#include "day/DayNotes.h"
#include "model/ModelLoopChanges.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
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

void sending::toggleWindDown(AppModel& model) {
    const Timestamp now = model.core().exactNow;
    const bool natural = now >= list::shutdownToday(model);
    const bool ended = list::shutdownOverrideForToday(model).value_or(natural);
    const qint64 today = Calendar::current().dayNumber(now);
    // Ending the day by hand after its time: the end-of-day note need not come.
    if (!ended && natural)
        day::markDayNotePosted(model, QStringLiteral("shutdown:") + QString::number(today));
    const bool next = !ended;
    const std::optional<bool> override = next == natural ? std::nullopt : std::optional<bool>(next);
    model.day().setShutdownOverride(override);
    // Set here too: an override of an earlier day with the same value changes
    // nothing above, and must still count for today.
    model.day().setShutdownOverrideDay(override ? std::optional<qint64>(today) : std::nullopt);
    model.refreshPill();
}

} // namespace brx
