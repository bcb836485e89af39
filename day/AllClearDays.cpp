// The days the work day ended all clear.

#include "day/AllClearDays.h"

#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

#include "model/records/CalendarDayNumber.h"
#include "model/ModelDefaults.h"

#include <algorithm>

namespace brx {

namespace {

constexpr size_t kAllClearDaysKept = 60;

} // namespace

bool day::isBrenvixNow(AppModel& model) {
    if (!list::dayHasWoundDown(model))
        return false;
    if (!model.core().prefs().demoMode && list::connectedSourceNames(model).empty())
        return false;
    if (!model.sources().googleAccounts().empty() && model.sources().readingFirstInbox())
        return false;
    return model.needsYou().empty() && list::sourceFreshnessLines(model).empty();
}

void day::recordAllClearDay(AppModel& model) {
    if (model.core().prefs().demoMode)
        return;
    // The cheap test first: once today is recorded, the tick does nothing.
    const qint64 today = Calendar::current().dayNumber(model.core().exactNow);
    const std::vector<qint64>& recorded = model.day().brenvixDays();
    if (std::find(recorded.begin(), recorded.end(), today) != recorded.end() || !day::isBrenvixNow(model))
        return;
    std::vector<qint64> days = model.day().brenvixDays();
    days.push_back(today);
    if (days.size() > kAllClearDaysKept)
        days.erase(days.begin(), days.end() - kAllClearDaysKept);
    model.day().setBrenvixDays(days);
    if (UserDefaults* stored = model.env().defaults)
        ModelDefaults::setIntegerList(*stored, QStringLiteral("brenvixDays"), days);
}

} // namespace brx
