// The days the work day ended all clear.

#include "model/AppModel.h"

#include "day/CalendarDayNumber.h"
#include "model/ModelDefaults.h"

#include <algorithm>

namespace brx {

namespace {

constexpr size_t kAllClearDaysKept = 60;

} // namespace

bool AppModel::isBrenvixNow() {
    if (!dayHasWoundDown())
        return false;
    if (!prefs().demoMode && connectedSourceNames().empty())
        return false;
    if (!googleAccounts().empty() && readingFirstInbox())
        return false;
    return needsYou().empty() && sourceFreshnessLines().empty();
}

void AppModel::recordAllClearDay() {
    if (prefs().demoMode || !isBrenvixNow())
        return;
    const qint64 today = Calendar::current().dayNumber(exactNow);
    std::vector<qint64> days = brenvixDays();
    if (std::find(days.begin(), days.end(), today) != days.end())
        return;
    days.push_back(today);
    if (days.size() > kAllClearDaysKept)
        days.erase(days.begin(), days.end() - kAllClearDaysKept);
    setBrenvixDays(days);
    if (UserDefaults* stored = env().defaults)
        ModelDefaults::setIntegerList(*stored, QStringLiteral("brenvixDays"), days);
}

} // namespace brx
