#include "model/AppModel.h"

#include "day/CalendarDayNumber.h"
#include "model/MomentDay.h"
#include "shell/NotifierKind.h"

namespace brx {

// Each view below reads `exactNow`; reading `shownNow` first records that it
// depends on the present moment, so cached lists that use it are computed
// again when the shown time moves on.

std::optional<Meeting> AppModel::nextMeetingToday() const {
    (void)shownNow();
    return nextMeetingOnDay(meetings(), exactNow, Calendar::current());
}

std::optional<Meeting> AppModel::meetingUnderWay() const {
    (void)shownNow();
    for (const Meeting& meeting : meetings())
        if (!meeting.isTentative && meeting.start <= exactNow && meeting.end > exactNow)
            return meeting;
    return std::nullopt;
}

bool AppModel::isInMeeting() const { return meetingUnderWay().has_value(); }

std::optional<Timestamp> AppModel::nextMeetingStartWhenFree() const {
    if (meetingNow())
        return std::nullopt;
    (void)shownNow();
    return nextStartWhenFree(meetings(), exactNow, Calendar::current());
}

Timestamp AppModel::morningTimeToday() const {
    (void)shownNow();
    const Preferences& p = prefs();
    return todayAt(exactNow, p.morningHour, p.morningMinute, Calendar::current());
}

bool AppModel::isWorkDayToday() const {
    (void)shownNow();
    return isWorkDay(exactNow, prefs().workDays, Calendar::current());
}

std::set<NotifierKind> mutedNotificationKinds(const AppModel& model) {
    std::set<NotifierKind> kinds;
    for (const QString& name : model.prefs().mutedNotifications)
        if (const std::optional<NotifierKind> kind = enumFromText<NotifierKind>(name))
            kinds.insert(*kind);
    return kinds;
}

std::vector<HeldTime> AppModel::heldTimesToday() const {
    (void)shownNow();
    return leftOnDay(heldTimes(), exactNow, Calendar::current());
}

std::vector<BusyBlock> AppModel::busyBlocksToday() const {
    (void)shownNow();
    return leftOnDay(busyBlocks(), exactNow, Calendar::current());
}

} // namespace brx
