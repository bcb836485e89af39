#include "sending/LaterChoices.h"

#include "day/DayTimeline.h"
#include "model/records/Today.h"
#include "foundation/Text.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/PromiseRef.h"
#include "people/LoopPerson.h"

#include <algorithm>

namespace brx {

namespace {

// The shortest stretch the palette calls free time.
constexpr double kFreeStretchLength = 2700;

std::optional<SnoozeOption::MeetingWith> meetingWithPerson(const AppModel& model, const Loop& card) {
    if (!card.counterpartEmail)
        return std::nullopt;
    const QString address = lowercased(trimmedText(*card.counterpartEmail));
    const Timestamp now = model.core().exactNow;
    for (const Meeting& meeting : model.core().meetings()) {
        if (meeting.start <= now)
            continue;
        const bool attends = std::ranges::any_of(meeting.attendees, [&](const Meeting::Attendee& a) {
            return lowercased(trimmedText(a.email)) == address;
        });
        if (!attends)
            continue;
        const QString shown =
            personDisplayName(card, model.displayNamesByAddress()).value_or(card.counterpart);
        return SnoozeOption::MeetingWith{meeting, firstName(shown)};
    }
    return std::nullopt;
}

std::set<int> choiceWorkDays(const AppModel& model) {
    std::set<int> days;
    for (const qint64 d : model.core().prefs().workDays)
        if (d >= 1 && d <= 7)
            days.insert(int(d));
    if (days.empty())
        days = {2, 3, 4, 5, 6};
    return days;
}

} // namespace

std::vector<SnoozeOption> sending::laterChoices(const AppModel& model, const Loop& card) {
    const Preferences& prefs = model.core().prefs();
    SnoozeOption::Inputs in;
    in.now = model.core().exactNow;
    in.dayEnds = list::shutdownToday(model);
    in.morningHour = int(prefs.morningHour);
    in.morningMinute = int(prefs.morningMinute);
    in.nextMeetingToday = day::nextMeetingToday(model);
    in.meetingWith = meetingWithPerson(model, card);
    in.due = card.askedBy ? card.askedBy : card.promise ? card.promise->dueDate : std::nullopt;
    in.freeAt = nextFreeStart(model);
    in.workDays = choiceWorkDays(model);
    in.calendar = Calendar::current();
    return SnoozeOption::choices(in);
}

std::optional<Timestamp> sending::nextFreeStart(const AppModel& model) {
    const Timestamp now = model.core().exactNow;
    const std::vector<DayTimeline> rows =
        DayTimeline::build(list::meetingsLeftToday(model), day::heldTimesToday(model), day::busyBlocksToday(model),
                           now, list::shutdownToday(model), day::morningTimeToday(model));
    for (const DayTimeline& row : rows)
        if (const std::optional<DayTimeline::Free> free = row.free(); free && free->start > now)
            return free->start;
    return std::nullopt;
}

std::optional<sending::FreeStretch> sending::freeStretchToday(const AppModel& model) {
    std::vector<FreeStretch> busy;
    for (const Meeting& m : list::meetingsLeftToday(model))
        busy.push_back({m.start, m.end});
    for (const HeldTime& h : day::heldTimesToday(model))
        busy.push_back({h.start, h.end});
    for (const BusyBlock& b : day::busyBlocksToday(model))
        busy.push_back({b.start, b.end});
    std::ranges::stable_sort(busy, {}, &FreeStretch::start);

    const Timestamp windDown = list::shutdownToday(model);
    Timestamp cursor = std::max(model.core().exactNow, day::morningTimeToday(model));
    for (const FreeStretch& b : busy) {
        if (b.start >= windDown)
            break;
        if (b.start - cursor >= kFreeStretchLength)
            return FreeStretch{cursor, b.start};
        cursor = std::max(cursor, b.end);
    }
    if (windDown - cursor >= kFreeStretchLength)
        return FreeStretch{cursor, windDown};
    return std::nullopt;
}

} // namespace brx
