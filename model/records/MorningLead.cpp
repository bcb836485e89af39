/*
 * Decides whether a card belongs in the morning's lead. The card's kind is tried first, with its
 * dates, urgency and repeated asks; a card that does not qualify that way can still lead through
 * the person it is from. Recap cards of today have a test of their own, which leadsTheMorningOn
 * does not call.
 */
#include "model/records/MorningLead.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include <optional>

#include "foundation/Text.h"
#include "model/EmailAddress.h"

namespace brx {

namespace {

// "Due today" or "Overdue": the date's day is today or before it.
bool dueByToday(const std::optional<Timestamp>& date, qint64 today, const Calendar& calendar) {
    if (!date || today == 0) return false;
    const qint64 day = calendar.dayNumber(*date);
    // Day number 0 is treated as no day; without the check it would pass as earlier than today and
    // count as overdue.
    return day != 0 && day <= today;
}

} // namespace

bool day::isRecapOfToday(const Loop& loop, Timestamp now, qint64 today, const Calendar& calendar) {
    return loop.kind == Loop::Kind::recap && loop.status == Loop::Status::open && loop.recap &&
           loop.recap->meetingEnd <= now && today != 0 && calendar.dayNumber(loop.recap->meetingEnd) == today;
}

bool day::leadsTheMorning(const AppModel& model, const Loop& loop) {
    (void)coreState(model).shownNow(); // a read of now
    const Calendar calendar = Calendar::current();
    return day::leadsTheMorningOn(model, loop, calendar.dayNumber(coreState(model).exactNow), calendar);
}

bool day::leadsTheMorningOn(const AppModel& model, const Loop& loop, qint64 today, const Calendar& calendar) {
    switch (loop.kind) {
    case Loop::Kind::approval:
    case Loop::Kind::question:
        return true;
    case Loop::Kind::reply:
        // Any one of the three is enough. A card with no count of asks is taken as asked 0 times.
        if (dueByToday(loop.askedBy, today, calendar) || (loop.judgment && loop.judgment->urgency >= 1.5) ||
            loop.timesAsked.value_or(0) >= 2)
            return true;
        break;
    case Loop::Kind::promise:
        if (loop.agentDraft || (loop.promise && dueByToday(loop.promise->dueDate, today, calendar)))
            return true;
        break;
    default:
        break;
    }
    // The people's own test sits above the model.
    if (const auto& priority = appWiring().isPriorityCard) return priority(model, loop);
    // Reached only when no isPriorityCard function is wired; a wired one has the final word, also
    // when it says no.
    return isPriorityAddress(coreState(model).prefs().priorityPeople, loop.counterpartEmail);
}

} // namespace brx
