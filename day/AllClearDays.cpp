// The days the work day ended all clear.

#include "day/AllClearDays.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"

#include "model/ModelDefaults.h"
#include "model/MomentDay.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/LocalTime.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

constexpr size_t kAllClearDaysKept = 60;
// The work days the streak looks back over.
constexpr int kStreakWorkDays = 5;

} // namespace

bool day::isBrenvixNow(AppModel& model) {
    if (!list::dayHasWoundDown(model)) return false;
    if (!coreState(model).prefs().demoMode && list::connectedSourceNames(model).empty()) return false;
    if (!sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox())
        return false;
    return needsYou(model).empty() && sourceFreshnessLines(model).empty();
}

void day::recordAllClearDay(AppModel& model) {
    if (coreState(model).prefs().demoMode) return;
    // The cheap test first: once today is recorded, the tick does nothing.
    const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
    const std::vector<qint64>& recorded = dayState(model).brenvixDays();
    if (std::find(recorded.begin(), recorded.end(), today) != recorded.end() || !day::isBrenvixNow(model))
        return;
    std::vector<qint64> days = dayState(model).brenvixDays();
    days.push_back(today);
    if (days.size() > kAllClearDaysKept) days.erase(days.begin(), days.end() - kAllClearDaysKept);
    dayState(model).setBrenvixDays(days);
    if (UserDefaults* stored = envOf(model).defaults)
        ModelDefaults::setIntegerList(*stored, QStringLiteral("brenvixDays"), days);
}

int day::brenvixStreak(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const Calendar calendar = Calendar::current();
    const std::set<int> workDays = workDaysOrDefault(coreState(model).prefs().workDays);
    const std::vector<qint64>& recorded = dayState(model).brenvixDays();
    const std::set<qint64> clear(recorded.begin(), recorded.end());
    // Walks back by calendar dates, so a day of 23 or 25 hours is one day;
    // each date is read at its noon.
    QDate date = localDate(coreState(model).exactNow, calendar.timeZone);
    int examined = 0;
    int count = 0;
    // Five work days lie within any seven dates; five weeks bound the walk.
    for (int step = 0; examined < kStreakWorkDays && step < 7 * kStreakWorkDays;
         ++step, date = date.addDays(-1)) {
        const std::optional<Timestamp> noon = localMoment(date, QTime(12, 0), calendar.timeZone);
        if (!noon) break;
        if (!workDays.contains(weekdayNumber(*noon, calendar))) continue;
        ++examined;
        if (clear.contains(calendar.dayNumber(*noon))) ++count;
    }
    return count;
}

int day::cameInToday(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(now);
    const bool demoMode = coreState(model).prefs().demoMode;
    int count = 0;
    for (const Loop& loop : coreState(model).loops())
        if (!loop.isCodingAgentTurn() && (!loop.isDemo || demoMode) && !(loop.receivedAt > now) &&
            calendar.dayNumber(loop.receivedAt) == today)
            ++count;
    return count;
}

} // namespace brx
