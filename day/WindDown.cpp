#include "day/WindDown.h"

#include "day/DayNotes.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include <optional>

namespace brx {

void sending::toggleWindDown(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const bool natural = now >= list::shutdownToday(model);
    const bool ended = list::shutdownOverrideForToday(model).value_or(natural);
    const qint64 today = Calendar::current().dayNumber(now);
    // Ending the day by hand after its time: the end-of-day note need not come.
    if (!ended && natural)
        day::markDayNotePosted(model, QStringLiteral("shutdown:") + QString::number(today));
    const bool next = !ended;
    const std::optional<bool> override = next == natural ? std::nullopt : std::optional<bool>(next);
    dayState(model).setShutdownOverride(override);
    // Set here too: an override of an earlier day with the same value changes
    // nothing above, and must still count for today.
    dayState(model).setShutdownOverrideDay(override ? std::optional<qint64>(today) : std::nullopt);
    refreshPill(model);
}

} // namespace brx
