// The days the work day ended all clear.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

#include "day/CalendarDayNumber.h"
#include "model/ModelDefaults.h"

#include <algorithm>

namespace brx {

namespace {

constexpr size_t kAllClearDaysKept = 60;

} // namespace

// Holds only once the day has wound down, with nothing waiting and no freshness line to show. The
// early returns rule out an empty list that proves nothing, such as with no connected source
// outside demo mode or a first inbox still being read.
bool AppModel::isBrenvixNow() {
    if (!dayHasWoundDown())
        return false;
    if (!core().prefs().demoMode && connectedSourceNames().empty())
        return false;
    if (!sources().googleAccounts().empty() && sources().readingFirstInbox())
        return false;
    return needsYou().empty() && sourceFreshnessLines().empty();
}

void AppModel::recordAllClearDay() {
    if (core().prefs().demoMode)
        return;
    // The cheap test first: once today is recorded, the tick does nothing.
    const qint64 today = Calendar::current().dayNumber(core().exactNow);
    const std::vector<qint64>& recorded = day().brenvixDays();
    if (std::find(recorded.begin(), recorded.end(), today) != recorded.end() || !isBrenvixNow())
        return;
    std::vector<qint64> days = day().brenvixDays();
    days.push_back(today);
    // New days go in at the back, so the front holds the oldest: with 61 entries the first is
    // erased and 60 stay.
    if (days.size() > kAllClearDaysKept)
        days.erase(days.begin(), days.end() - kAllClearDaysKept);
    day().setBrenvixDays(days);
    if (UserDefaults* stored = env().defaults)
        ModelDefaults::setIntegerList(*stored, QStringLiteral("brenvixDays"), days);
}

} // namespace brx
