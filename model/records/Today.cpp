#include "model/records/Today.h"

#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"

#include "model/records/CalendarDayNumber.h"
#include "model/MomentDay.h"

namespace brx {

// Each view below reads `exactNow`; reading `shownNow` first records that it
// depends on the present moment, so cached lists that use it are computed
// again when the shown time moves on.

std::optional<Meeting> day::nextMeetingToday(const AppModel& model) {
    (void)model.core().shownNow();
    return nextMeetingOnDay(model.core().meetings(), model.core().exactNow, Calendar::current());
}

std::optional<Meeting> day::meetingUnderWay(const AppModel& model) {
    (void)model.core().shownNow();
    for (const Meeting& meeting : model.core().meetings())
        if (!meeting.isTentative && meeting.start <= model.core().exactNow &&
            meeting.end > model.core().exactNow)
            return meeting;
    return std::nullopt;
}

bool day::isInMeeting(const AppModel& model) { return day::meetingUnderWay(model).has_value(); }

std::optional<Timestamp> day::nextMeetingStartWhenFree(const AppModel& model) {
    if (list::meetingNow(model))
        return std::nullopt;
    (void)model.core().shownNow();
    return nextStartWhenFree(model.core().meetings(), model.core().exactNow, Calendar::current());
}

Timestamp day::morningTimeToday(const AppModel& model) {
    (void)model.core().shownNow();
    const Preferences& p = model.core().prefs();
    return todayAt(model.core().exactNow, p.morningHour, p.morningMinute, Calendar::current());
}

bool day::isWorkDayToday(const AppModel& model) {
    (void)model.core().shownNow();
    return isWorkDay(model.core().exactNow, model.core().prefs().workDays, Calendar::current());
}

std::vector<HeldTime> day::heldTimesToday(const AppModel& model) {
    (void)model.core().shownNow();
    return leftOnDay(model.day().heldTimes(), model.core().exactNow, Calendar::current());
}

std::vector<BusyBlock> day::busyBlocksToday(const AppModel& model) {
    (void)model.core().shownNow();
    return leftOnDay(model.day().busyBlocks(), model.core().exactNow, Calendar::current());
}

} // namespace brx
