/*
 * Answers the questions about the user's present day from the meetings, settings and day state
 * that the model holds. Most methods hand the present moment and the current calendar to a shared
 * helper; the search for a meeting under way and the reading of muted notifications are done here.
 * Nothing is stored, so each call works from the state as it stands.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include "day/CalendarDayNumber.h"
#include "model/MomentDay.h"
#include "shell/NotifierKind.h"

namespace brx {

// Each view below reads `exactNow`; reading `shownNow` first records that it
// depends on the present moment, so cached lists that use it are computed
// again when the shown time moves on.

std::optional<Meeting> AppModel::nextMeetingToday() const {
    (void)core().shownNow();
    return nextMeetingOnDay(core().meetings(), core().exactNow, Calendar::current());
}

// A meeting counts from its start up to, but not including, its end: one from 10:00 to 10:30 is
// under way at 10:00 and no longer at 10:30. When several overlap, the first in list order wins.
std::optional<Meeting> AppModel::meetingUnderWay() const {
    (void)core().shownNow();
    for (const Meeting& meeting : core().meetings())
        if (!meeting.isTentative && meeting.start <= core().exactNow && meeting.end > core().exactNow)
            return meeting;
    return std::nullopt;
}

bool AppModel::isInMeeting() const { return meetingUnderWay().has_value(); }

std::optional<Timestamp> AppModel::nextMeetingStartWhenFree() const {
    if (meetingNow())
        return std::nullopt;
    (void)core().shownNow();
    return nextStartWhenFree(core().meetings(), core().exactNow, Calendar::current());
}

Timestamp AppModel::morningTimeToday() const {
    (void)core().shownNow();
    const Preferences& p = core().prefs();
    return todayAt(core().exactNow, p.morningHour, p.morningMinute, Calendar::current());
}

bool AppModel::isWorkDayToday() const {
    (void)core().shownNow();
    return isWorkDay(core().exactNow, core().prefs().workDays, Calendar::current());
}

// Names that match no known kind are skipped, and the set folds duplicates.
std::set<NotifierKind> mutedNotificationKinds(const AppModel& model) {
    std::set<NotifierKind> kinds;
    for (const QString& name : model.core().prefs().mutedNotifications)
        if (const std::optional<NotifierKind> kind = enumFromText<NotifierKind>(name))
            kinds.insert(*kind);
    return kinds;
}

std::vector<HeldTime> AppModel::heldTimesToday() const {
    (void)core().shownNow();
    return leftOnDay(day().heldTimes(), core().exactNow, Calendar::current());
}

std::vector<BusyBlock> AppModel::busyBlocksToday() const {
    (void)core().shownNow();
    return leftOnDay(day().busyBlocks(), core().exactNow, Calendar::current());
}

} // namespace brx
