/*
 * Counts what asked something of the user since the last wind-down and words it for the clear
 * list. One test, whether the day has wound down, picks both the start of the window and the
 * phrase for it, so the number and its words agree. The "Checked" line joins that count and phrase
 * to the newest sync time. The all-clear answer does not use the window: it looks at the current
 * cards, the connected sources and the first inbox read.
 */
#include "triage/DayWindow.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a kind is added. The last return covers a value outside the enum.
bool asksSomething(Loop::Kind kind) {
    switch (kind) {
    case Loop::Kind::reply:
    case Loop::Kind::review:
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::promise:
    case Loop::Kind::handoff:
    case Loop::Kind::recap:
    case Loop::Kind::reminder: return true;
    case Loop::Kind::followUp:
    case Loop::Kind::waiting: return false;
    }
    return false;
}

// "" for a check today, "yesterday " for one the day before, else the
// short weekday name and a space.
QString checkDayWords(Timestamp checked, Timestamp now) {
    const Calendar calendar = Calendar::current();
    // Calendar days are compared, not hours passed: a check at 23:50 read at 00:10 is "yesterday",
    // though only 20 minutes old.
    const qint64 day = calendar.dayNumber(checked), today = calendar.dayNumber(now);
    if (day == today)
        return {};
    if (day + 1 == today)
        return QStringLiteral("yesterday ");
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(std::floor(checked.unixSeconds())),
                                                          calendar.timeZone);
    return QLocale().dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + u' ';
}

} // namespace

Timestamp triage::dayWindowStart(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    // The bounds come from the exact time. The discarded read above is still needed, since it is
    // what makes views redraw as the shown time moves.
    const Timestamp now = coreState(model).exactNow;
    const Calendar calendar = Calendar::current();
    if (list::dayHasWoundDown(model)) return todayAt(now, 0, 0, calendar);
    // Last night is yesterday's wind-down by the calendar: on the day the
    // clocks change, 24 hours back is an hour off it.
    const Preferences& p = coreState(model).prefs();
    // With a wind-down at 18:30, Tuesday 10:00 gives Monday 18:30.
    if (const std::optional<Timestamp> lastNight = dayAt(now, -1, p.shutdownHour, p.shutdownMinute, calendar))
        return *lastNight;
    // Reached when the calendar gives no such time for yesterday.
    return list::shutdownToday(model) - Timestamp::kDaySeconds;
}

QString triage::dayWindowWords(const AppModel& model) {
    return list::dayHasWoundDown(model) ? QStringLiteral("today") : QStringLiteral("since last night");
}

qint64 triage::neededYouCount(const AppModel& model) {
    const Timestamp start = triage::dayWindowStart(model);
    const Timestamp now = coreState(model).exactNow;
    const bool demo = coreState(model).prefs().demoMode;
    const std::vector<Loop>& loops = coreState(model).loops();
    // Both ends are included: in a window from Monday 18:30 to Tuesday 10:00, a question received
    // at exactly 18:30 counts and one dated 10:05 does not yet.
    return std::count_if(loops.begin(), loops.end(), [&](const Loop& l) {
        return l.isDemo == demo && l.source != Loop::Source::added && asksSomething(l.kind) && l.receivedAt >= start &&
               l.receivedAt <= now;
    });
}

QString triage::checkedText(const AppModel& model) {
    const qint64 count = triage::neededYouCount(model);
    // Starts in lower case because it normally follows the " · "; the returns that show it alone
    // raise its first letter.
    const QString phrase =
        (count > 0 ? QString::number(count) + QStringLiteral(" needed you ") : QStringLiteral("nothing needed you ")) +
        triage::dayWindowWords(model);
    // While a source is failing, no check time is worth stating.
    if (!sourceFailures(model).empty())
        return upperFirst(phrase);
    // The newest time wins: a general sync at 9:05 and an account synced at 9:40 give 9:40.
    // Accounts without a sync time are passed over.
    std::optional<Timestamp> latest = sourcesState(model).lastSync();
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.syncedAt && (!latest || *account.syncedAt > *latest))
            latest = account.syncedAt;
    if (!latest)
        return upperFirst(phrase);
    return QStringLiteral("Checked ") + checkDayWords(*latest, coreState(model).exactNow) +
           shortTimeText(*latest) + QStringLiteral(" · ") + phrase;
}

bool triage::isAllClear(AppModel& model) {
    if (!needsYouPointers(model).empty()) return false;
    if (!coreState(model).prefs().demoMode && list::connectedSourceNames(model).empty()) return false;
    // Without a Google account there is no first inbox read to wait for. Demo mode waives the
    // connected-source test above, but not the wait below.
    if (sourcesState(model).googleAccounts().empty()) return true;
    return !sourcesState(model).readingFirstInbox();
}

} // namespace brx
