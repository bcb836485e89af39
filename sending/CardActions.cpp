#include "sending/CardActions.h"

#include "connectors/ConnectorWrites.h"
#include "day/CalendarDayNumber.h"
#include "day/DayNotes.h"
#include "list/LoopChanges.h"
#include "list/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/TickGate.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCardActions, "brenvix.sending")

} // namespace

void sending::stopWaitingLike(AppModel&, const QString& pattern, const TextList& ids) {
    Q_UNUSED(pattern);
    Q_UNUSED(ids);
    // Still missing: stopping waiting on cards like one the user stopped
    // waiting on is not built yet; nothing changes.
    qCInfo(lcCardActions) << "Brenvix: stopping waiting on similar cards is not built yet";
}

void sending::showFewerFrom(AppModel&, const QString& person, const QString& name) {
    Q_UNUSED(person);
    Q_UNUSED(name);
    // Still missing: showing fewer cards from a person is not built yet;
    // nothing changes.
    qCInfo(lcCardActions) << "Brenvix: showing fewer from a person is not built yet";
}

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
