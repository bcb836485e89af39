/*
 * Edits each account's held times and cached busy intervals in place in the day state. Those
 * per-account lists are the source, and the joined list is derived from them through setHeldTimes,
 * so a change shows there only after a rebuild.
 */
#include "day/HeldTimes.h"

#include "day/CalendarDayRead.h"
#include "foundation/Timestamp.h"
#include "model/DayState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/HeldTime.h"

#include <vector>

namespace brx {

void day::rebuildHeldTimes(AppModel& model) {
    dayState(model).setHeldTimes(joinedByStart(dayState(model).heldByAccount));
}

void day::noteNewHeldTime(AppModel& model, const QString& account, HeldTime held) {
    DayState& day = dayState(model);
    // An account with no cached busy times gets no cache entry here, while heldByAccount below
    // starts a list on first use.
    if (const auto cached = day.busyTimes.find(account); cached != day.busyTimes.end())
        cached->second.busy.push_back(DateInterval{held.start, held.end - held.start});
    // The move comes last because the interval above still reads held.start and held.end.
    day.heldByAccount[account].push_back(std::move(held));
}

void day::dropHeldTime(AppModel& model, const HoldRef& hold) {
    DayState& day = dayState(model);
    if (const auto cached = day.busyTimes.find(hold.account); cached != day.busyTimes.end())
        std::erase_if(cached->second.busy, [&](const DateInterval& busy) {
            return busy.start == hold.start && busy.end() == hold.end;
        });
    if (const auto held = day.heldByAccount.find(hold.account); held != day.heldByAccount.end())
        std::erase_if(held->second, [&](const HeldTime& entry) { return entry.id == hold.eventID; });
    rebuildHeldTimes(model);
}

void day::saveBeforeCalendarWrite(AppModel& model) {
    scheduleSave(model);
    saveNow(model);
}

} // namespace brx
