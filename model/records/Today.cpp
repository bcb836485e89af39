/*
 * Answers questions about the present day: which meeting is on or next, which holds and busy
 * blocks are left, when the morning falls and whether it is a work day. Each view takes its lists
 * or settings from the core or day state and leaves most of the calendar arithmetic to shared
 * helpers, which get `exactNow` and the current calendar. Nothing is kept between calls.
 */
#include "model/records/Today.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/BusyBlock.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include <optional>
#include <vector>

#include "model/records/CalendarDayNumber.h"
#include "model/MomentDay.h"

namespace brx {

// Each view below reads `exactNow`; reading `shownNow` first records that it
// depends on the present moment, so cached lists that use it are computed
// again when the shown time moves on.

std::optional<Meeting> day::nextMeetingToday(const AppModel& model) {
    (void)coreState(model).shownNow();
    return nextMeetingOnDay(coreState(model).meetings(), coreState(model).exactNow, Calendar::current());
}

std::optional<Meeting> day::meetingUnderWay(const AppModel& model) {
    (void)coreState(model).shownNow();
    // The end is exclusive: at 10:30 sharp a meeting from 10:00 to 10:30 is over and one starting
    // at 10:30 is on, so back-to-back meetings never both match.
    for (const Meeting& meeting : coreState(model).meetings())
        if (!meeting.isTentative && meeting.start <= coreState(model).exactNow &&
            meeting.end > coreState(model).exactNow)
            return meeting;
    return std::nullopt;
}

// Needs no read of `shownNow` of its own, since `meetingUnderWay` makes it.
bool day::isInMeeting(const AppModel& model) { return day::meetingUnderWay(model).has_value(); }

std::optional<Timestamp> day::nextMeetingStartWhenFree(const AppModel& model) {
    // An early return here comes before the read of `shownNow` below, so the renewal of cached
    // callers then rests on what `list::meetingNow` itself reads.
    if (list::meetingNow(model))
        return std::nullopt;
    (void)coreState(model).shownNow();
    return nextStartWhenFree(coreState(model).meetings(), coreState(model).exactNow, Calendar::current());
}

Timestamp day::morningTimeToday(const AppModel& model) {
    (void)coreState(model).shownNow();
    const Preferences& p = coreState(model).prefs();
    return todayAt(coreState(model).exactNow, p.morningHour, p.morningMinute, Calendar::current());
}

bool day::isWorkDayToday(const AppModel& model) {
    (void)coreState(model).shownNow();
    return isWorkDay(coreState(model).exactNow, coreState(model).prefs().workDays, Calendar::current());
}

std::vector<HeldTime> day::heldTimesToday(const AppModel& model) {
    (void)coreState(model).shownNow();
    return leftOnDay(dayState(model).heldTimes(), coreState(model).exactNow, Calendar::current());
}

std::vector<BusyBlock> day::busyBlocksToday(const AppModel& model) {
    (void)coreState(model).shownNow();
    return leftOnDay(dayState(model).busyBlocks(), coreState(model).exactNow, Calendar::current());
}

} // namespace brx
