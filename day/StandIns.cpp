// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "day/CalendarHolds.h"
#include "model/records/DeadlinePhrases.h"
#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCalendarHolds, "brenvix.calendar")

} // namespace

// Still missing: the calendar holds take a hold that has not started off the
// Google calendar; until then no hold is released.
bool AppModel::releaseHold(const Loop&) { return false; }

// Still missing: the deadline reader of the day planning. Until it is built
// no text names a deadline, so callers keep the deadline words they had.
std::optional<Deadline> deadlineDate(QStringView, Timestamp, const Calendar&) {
    return std::nullopt;
}

// Still missing: the Google calendar's event delete and the held times and
// busy blocks it drops. Until holds are placed on a calendar there is no
// event to take off; the request is logged.
QCoro::Task<> day::takeOffHold(QPointer<AppModel>, HoldRef) {
    qCInfo(lcCalendarHolds) << "Brenvix: taking a hold off the calendar is not built yet";
    co_return;
}

} // namespace brx
