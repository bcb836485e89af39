/*
 * Builds two "This week" sentences from counts taken out of the model. The Monday line walks the
 * week's meetings and the promises needing the user, and keeps those inside a span of local
 * calendar days. The other line words what thisWeekCounts gathers from the loops and the activity
 * log over a rolling span of seconds. Both collect their parts in a list and return nothing when
 * it stays empty, so no caller gets a bare prefix.
 */
#include "day/WeekLines.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/LocalTime.h"
#include "model/records/Meeting.h"
#include "model/records/NeedsYou.h"
#include "state/Preferences.h"

#include <QLocale>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

constexpr int kMonday = 2; // weekday numbers count from Sunday
constexpr double kWeekSeconds = 604800;
const QString kDot = QStringLiteral(" \u00B7 ");

// The suffix brings its own leading space: 2 with "fix", "fixes" and " shipped" gives "2 fixes
// shipped".
QString weekCounted(qint64 n, const char* one, const char* many, const char* after = "") {
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many) + QLatin1String(after);
}

bool isShippedFix(const Loop& card, Timestamp since) {
    return card.promise && card.promise->fixes && !card.isDemo && card.promise->mergedAt &&
           *card.promise->mergedAt >= since;
}

} // namespace

std::optional<QString> day::weekAheadLine(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return std::nullopt;
    const Calendar calendar = Calendar::current();
    const Timestamp now = coreState(model).exactNow;
    if (weekdayNumber(now, calendar) != kMonday)
        return std::nullopt;
    // Five calendar days on, not five times 24 hours: the span ends at the
    // start of Saturday whatever the clocks do in between.
    const QDate today = localDate(now, calendar.timeZone);
    // The span is half open: a meeting at Monday 00:00 counts, one at Saturday 00:00 does not. It
    // begins at midnight rather than now, so this morning's meetings still count in the afternoon.
    const std::optional<Timestamp> start = localMoment(today, QTime(0, 0), calendar.timeZone);
    const std::optional<Timestamp> end = localMoment(today.addDays(5), QTime(0, 0), calendar.timeZone);
    if (!start || !end)
        return std::nullopt;

    QStringList parts;
    std::map<QDate, qint64> perDay; // ordered, so a tie names the earliest day
    qint64 meetings = 0;
    for (const Meeting& m : dayState(model).weekMeetings()) {
        if (!(m.start >= *start && m.start < *end)) // a start that is no real time is left out too
            continue;
        ++meetings;
        ++perDay[localDate(m.start, calendar.timeZone)];
    }
    if (meetings > 0) {
        QString part = meetings == 1 ? QStringLiteral("1 meeting") : QString::number(meetings) + QStringLiteral(" meetings");
        auto busiest = perDay.begin();
        // Only a strictly larger count takes over, which is what keeps the earlier day: with
        // Tuesday 3 and Thursday 3, Tuesday stays.
        for (auto it = perDay.begin(); it != perDay.end(); ++it)
            if (it->second > busiest->second)
                busiest = it;
        // Seven meetings with three on Tuesday add ", the most on Tuesday (3)". Three meetings all
        // on one day add nothing, since perDay then holds a single day.
        if (busiest->second >= 3 && perDay.size() >= 2) {
            const std::optional<Timestamp> dayStart = localMoment(busiest->first, QTime(0, 0), calendar.timeZone);
            const QString weekday =
                dayStart ? zonedDateText(*dayStart, QStringLiteral("EEEE"), QLocale(), calendar.timeZone) : QString();
            part += QStringLiteral(", the most on ") + weekday + QStringLiteral(" (") +
                    QString::number(busiest->second) + QLatin1Char(')');
        }
        parts.push_back(part);
    }

    // A promise that fell due before this Monday is outside the span and is not counted, even if
    // it still needs the user.
    qint64 due = 0;
    for (const Loop& card : list::promisesNeedingYou(model))
        if (card.promise && card.promise->dueDate && *card.promise->dueDate >= *start && *card.promise->dueDate < *end)
            ++due;
    if (due > 0)
        parts.push_back(due == 1 ? QStringLiteral("1 promise due") : QString::number(due) + QStringLiteral(" promises due"));

    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("This week: ") + parts.join(kDot) + QLatin1Char('.');
}

// Sets no time limit itself. thisWeekCounts applies its window to the reply's own time, so a reply
// sent this week counts even when the fix was merged long before.
bool day::isMergedFixReply(const Activity& entry) {
    return entry.kind == Activity::Kind::replied && entry.card && entry.card->promise && entry.card->promise->fixes &&
           entry.card->promise->mergedAt;
}

// Preps and fixes go through sets of ids, so a fix found both among the loops and in the log
// counts once, as does a meeting prepped twice. Replies are added up directly: two replies about
// one fix count as two customers told.
day::ThisWeekCounts day::thisWeekCounts(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const Timestamp since = now - kWeekSeconds;
    const std::vector<Activity>& log = listState(model).activity();

    std::set<QString> prepped;
    std::set<QString> shipped;
    ThisWeekCounts counts;
    for (const Loop& card : coreState(model).loops())
        if (isShippedFix(card, since))
            shipped.insert(card.id);
    for (const Activity& entry : log) {
        // Fixes are looked for in the whole log, not only this week's entries.
        if (entry.card && isShippedFix(*entry.card, since))
            shipped.insert(entry.card->id);
        // This must stay below the search for fixes: an entry older than the week can carry a card
        // whose fix was merged within it.
        if (!(entry.at >= since && entry.at <= now))
            continue;
        if (entry.kind == Activity::Kind::prepped && entry.source == LoopSource::calendar && entry.prepFor)
            prepped.insert(*entry.prepFor);
        if (day::isMergedFixReply(entry))
            ++counts.customersTold;
    }
    counts.preps = qint64(prepped.size());
    counts.fixesShipped = qint64(shipped.size());
    return counts;
}

std::optional<QString> day::thisWeekLine(const AppModel& model) {
    const ThisWeekCounts counts = day::thisWeekCounts(model);
    QStringList parts;
    if (counts.preps > 0)
        parts.push_back(weekCounted(counts.preps, "prep", "preps"));
    if (counts.fixesShipped > 0)
        parts.push_back(weekCounted(counts.fixesShipped, "fix", "fixes", " shipped"));
    if (counts.customersTold > 0)
        parts.push_back(weekCounted(counts.customersTold, "customer", "customers", " told"));
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("This week: ") + parts.join(kDot);
}

} // namespace brx
