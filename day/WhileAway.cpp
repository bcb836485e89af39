/*
 * Weighs the day the last plan was started against today and, when they lie at least two days
 * apart, builds one sentence from two counts. The distance in days gives the moment the counts
 * start from, and that moment also gives the day's name. A missing start day, an invalid date or a
 * moment that can't be worked out ends with no line.
 */
#include "day/WhileAway.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/LocalTime.h"
#include "state/Preferences.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// From a week away on, the day is named by its date rather than its weekday.
constexpr qint64 kDaysAwayForDate = 7;

} // namespace

std::optional<QString> day::closedWhileAwayLine(AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const Preferences& prefs = coreState(model).prefs();
    const std::optional<qint64> started = dayState(model).planStartedDay();
    if (prefs.demoMode || !started)
        return std::nullopt;

    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    const qint64 away = calendar.dayNumber(now) - *started;
    // A plan started on Friday and read on Monday gives 3. A start day later than today gives a
    // negative number and so no line either.
    if (away < 2)
        return std::nullopt;

    const QDate today = localDate(now, calendar.timeZone);
    if (!today.isValid())
        return std::nullopt;
    // Counted from the wind-down time as it is set now, on the local date of the plan's day.
    const std::optional<Timestamp> since =
        localMoment(today.addDays(-away), QTime(int(prefs.shutdownHour), int(prefs.shutdownMinute), 0),
                    calendar.timeZone);
    if (!since)
        return std::nullopt;

    const std::vector<Activity>& history = listState(model).activity();
    const auto closed = std::ranges::count_if(history, [&](const Activity& entry) {
        return entry.kind == Activity::Kind::closedOnItsOwn && entry.at > *since;
    });
    const std::vector<const Loop*> needs = needsYouPointers(model);
    const auto fresh = std::ranges::count_if(needs, [&](const Loop* loop) {
        return !loop->isDemo && !loop->isCodingAgentTurn() && loop->receivedAt > *since;
    });

    // At 7 days away the weekday would be today's own name again.
    const QString pattern = away >= kDaysAwayForDate ? QStringLiteral("MMM d") : QStringLiteral("EEEE");
    const QString day = zonedDateText(*since, pattern, QLocale(), calendar.timeZone);
    // Counts of zero drop out; with both at zero the line still comes and says that nothing new
    // needs you.
    QStringList parts;
    if (closed != 0)
        parts.push_back(QString::number(closed) + QStringLiteral(" closed on ") +
                        (closed == 1 ? QStringLiteral("its") : QStringLiteral("their")) + QStringLiteral(" own"));
    if (fresh != 0)
        parts.push_back(QString::number(fresh) + QStringLiteral(" new ") +
                        (fresh == 1 ? QStringLiteral("needs") : QStringLiteral("need")) + QStringLiteral(" you"));
    const QString rest =
        parts.isEmpty() ? QStringLiteral("nothing new needs you.") : parts.join(QStringLiteral(" and ")) + u'.';
    return QStringLiteral("Since ") + day + QStringLiteral(", ") + rest;
}

} // namespace brx
