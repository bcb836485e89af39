// The day's plan: whether it is due to start, and its start.

#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include "model/records/CalendarDayNumber.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <cmath>

namespace brx {

namespace {

constexpr int kPlanDueFromHour = 5;

// The hour of the day of `t` on the calendar's clocks; none when the moment
// cannot be shown as a local time.
std::optional<int> localHour(Timestamp t, const Calendar& calendar) {
    const double ms = std::floor(t.unixSeconds() * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return std::nullopt;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(ms), calendar.timeZone);
    if (!local.isValid())
        return std::nullopt;
    return local.time().hour();
}

} // namespace

bool AppModel::isPlanDue() {
    if (list::dayHasWoundDown(*this))
        return false;
    const Calendar calendar = Calendar::current();
    const std::optional<qint64>& started = day().planStartedDay();
    if (started && *started == calendar.dayNumber(core().exactNow))
        return false;
    const std::optional<int> hour = localHour(core().exactNow, calendar);
    if (!hour || *hour < kPlanDueFromHour)
        return false;
    return !needsYouPointers().empty() || !list::meetingsLeftToday(*this).empty() ||
           !list::followUpsNeedingYou(*this).empty();
}

void AppModel::markPlanStarted() {
    const qint64 day = Calendar::current().dayNumber(core().exactNow);
    const bool samples = core().prefs().demoMode;
    this->day().setPlanStartedDay(day);
    this->day().planStartedWithSamples = samples;
    if (!samples)
        this->day().setPlanStartedAt(core().exactNow);
    if (UserDefaults* stored = env().defaults) {
        std::vector<std::pair<QString, DefaultsValue>> values{{QStringLiteral("planStartedDay"), day},
                                                              {QStringLiteral("planStartedWithSamples"), samples}};
        if (!samples)
            values.emplace_back(QStringLiteral("planStartedAt"), core().exactNow.seconds);
        stored->set(values);
    }
}

} // namespace brx
