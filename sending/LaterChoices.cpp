/*
 * Works out the times and events a card can be put off to, and turns a picked choice back into a
 * moment. snoozeSetting gathers what cards read at one moment share; snoozeOptions copies that and
 * adds the card's own meeting and due date; laterChoices puts the event-bound choices ahead of the
 * resulting times. returnDate goes the other way and looks the meeting up again by id. The two
 * free-time reads are separate: nextFreeStart searches the built timeline, while freeStretchToday
 * sweeps the busy intervals itself.
 */
#include "sending/LaterChoices.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTimeline.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/PromiseRef.h"
#include "model/SortOrders.h"
#include "model/records/BusyBlock.h"
#include "model/records/FirstName.h"
#include "model/records/HeldTime.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/Today.h"
#include "sending/WhenTheyWrite.h"
#include "triage/RaiseInMeeting.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The shortest stretch the palette calls free time.
constexpr double kFreeStretchLength = 2700;
// A card put off until a meeting comes back this long before it starts.
constexpr double kBeforeMeetingLead = 900;

// The first name the later choices call the card's person by.
QString laterName(const AppModel& model, const Loop& card) {
    return firstName(
        Person::displayName(card, *displayNamesByAddressTable(model)).value_or(card.counterpart));
}

// Returns the first match in the order the model holds today's meetings. A meeting that has
// already started is passed over, even if it is still running.
std::optional<SnoozeOption::MeetingWith> meetingWithPerson(const AppModel& model, const Loop& card) {
    if (!card.counterpartEmail)
        return std::nullopt;
    const QString address = lowercased(trimmedText(*card.counterpartEmail));
    const Timestamp now = coreState(model).exactNow;
    for (const Meeting& meeting : coreState(model).meetings()) {
        if (meeting.start <= now)
            continue;
        const bool attends = std::ranges::any_of(meeting.attendees, [&](const Meeting::Attendee& a) {
            return lowercased(trimmedText(a.email)) == address;
        });
        if (!attends)
            continue;
        const QString shown =
            Person::displayName(card, *displayNamesByAddressTable(model)).value_or(card.counterpart);
        return SnoozeOption::MeetingWith{meeting, firstName(shown)};
    }
    return std::nullopt;
}

} // namespace

// Leaves `meetingWith` and `due` unset, because they differ from card to card; snoozeOptions fills
// them in.
sending::SnoozeSetting sending::snoozeSetting(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    SnoozeOption::Inputs in;
    in.now = coreState(model).exactNow;
    in.dayEnds = list::shutdownToday(model);
    in.morningHour = int(prefs.morningHour);
    in.morningMinute = int(prefs.morningMinute);
    in.nextMeetingToday = day::nextMeetingToday(model);
    in.freeAt = nextFreeStart(model);
    in.workDays = workDaysOrDefault(prefs.workDays);
    in.calendar = Calendar::current();
    return {SnoozeOption::withMornings(std::move(in))};
}

std::vector<SnoozeOption> sending::snoozeOptions(const AppModel& model, const Loop& card) {
    return snoozeOptions(model, card, snoozeSetting(model));
}

std::vector<SnoozeOption> sending::snoozeOptions(const AppModel& model, const Loop& card,
                                                 const SnoozeSetting& setting) {
    // A copy, so one setting can serve many cards without one card's meeting or due date reaching
    // the next.
    SnoozeOption::Inputs in = setting.shared;
    in.meetingWith = meetingWithPerson(model, card);
    // The date the card was asked by wins over the promise's due date. With neither, there is no
    // due date.
    in.due = card.askedBy ? card.askedBy : card.promise ? card.promise->dueDate : std::nullopt;
    return SnoozeOption::choices(in);
}

std::vector<sending::LaterChoiceEntry> sending::laterChoices(const AppModel& model, const Loop& card) {
    return laterChoices(model, card, snoozeSetting(model));
}

// The meeting test is strict: a 15:00 meeting is offered at 14:44 but no longer at 14:45, when its
// return time would be now.
std::vector<sending::LaterChoiceEntry> sending::laterChoices(const AppModel& model, const Loop& card,
                                                             const SnoozeSetting& setting) {
    const QString name = laterName(model, card);
    std::vector<LaterChoiceEntry> entries;
    if (triage::offersWhenTheyWrite(card))
        entries.push_back({QStringLiteral("When ") + name + QStringLiteral(" next writes"),
                           LaterChoice{LaterChoice::Kind::whenTheyWrite, {}, {}}});
    // A meeting about to start would bring the card back in the past.
    if (const std::optional<Meeting> meeting = triage::toRaiseInMeeting(model, card);
        meeting && meeting->start - kBeforeMeetingLead > coreState(model).exactNow)
        entries.push_back({QStringLiteral("Before your meeting with ") + name,
                           LaterChoice{LaterChoice::Kind::beforeMeeting, meeting->id, {}}});
    for (const SnoozeOption& option : snoozeOptions(model, card, setting)) {
        // Titles are compared exactly against everything added so far, so the earlier entry wins,
        // also between two put-off times with the same title.
        if (std::ranges::any_of(entries, [&](const LaterChoiceEntry& e) { return e.title == option.title; }))
            continue;
        entries.push_back({option.title, LaterChoice{LaterChoice::Kind::until, {}, option.until}});
    }
    return entries;
}

// Returns a copy, so the result stays valid when the model's lists change.
std::optional<Meeting> sending::meetingWithId(const AppModel& model, const QString& id) {
    for (const std::vector<Meeting>* list : {&coreState(model).meetings(), &dayState(model).weekMeetings()})
        for (const Meeting& meeting : *list)
            if (meeting.id == id)
                return meeting;
    return std::nullopt;
}

// `kind` must be read first, since laterChoices leaves `until` and `meeting` empty for the kinds
// that don't use them.
std::optional<Timestamp> sending::returnDate(const AppModel& model, const LaterChoice& choice) {
    switch (choice.kind) {
    case LaterChoice::Kind::until:
        return choice.until;
    case LaterChoice::Kind::whenTheyWrite:
        return std::nullopt;
    case LaterChoice::Kind::beforeMeeting:
        // The start is read from the calendar at each call, so a meeting moved from 15:00 to 16:00
        // moves the return from 14:45 to 15:45. The result is not compared with now.
        if (const std::optional<Meeting> meeting = meetingWithId(model, choice.meeting))
            return meeting->start - kBeforeMeetingLead;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Timestamp> sending::nextFreeStart(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const std::vector<DayTimeline> rows =
        DayTimeline::build(list::meetingsLeftToday(model), day::heldTimesToday(model), day::busyBlocksToday(model),
                           now, list::shutdownToday(model), day::morningTimeToday(model));
    for (const DayTimeline& row : rows)
        if (const std::optional<DayTimeline::Free> free = row.free(); free && free->start > now)
            return free->start;
    return std::nullopt;
}

std::optional<sending::FreeStretch> sending::freeStretchToday(const AppModel& model) {
    std::vector<DateInterval> busy;
    for (const Meeting& m : list::meetingsLeftToday(model))
        busy.push_back({m.start, m.end - m.start});
    for (const HeldTime& h : day::heldTimesToday(model))
        busy.push_back({h.start, h.end - h.start});
    for (const BusyBlock& b : day::busyBlocksToday(model))
        busy.push_back({b.start, b.end - b.start});
    // The sweep below needs ascending starts, and the three lists were appended one after another.
    sortStably(busy, intervalStartOrder);

    const Timestamp windDown = list::shutdownToday(model);
    Timestamp cursor = std::max(coreState(model).exactNow, day::morningTimeToday(model));
    for (const DateInterval& b : busy) {
        // Sorted by start, so no later interval can begin before the wind-down either.
        if (b.start >= windDown)
            break;
        // A gap of exactly 45 minutes counts: free from 13:00 with the next start at 13:45 is
        // returned, at 13:40 it is not.
        if (b.start - cursor >= kFreeStretchLength)
            return FreeStretch{cursor, b.start};
        // The maximum keeps a short interval inside a long one from moving the cursor back: after
        // 9:00 to 12:00, one from 10:00 to 10:30 leaves it at 12:00.
        cursor = std::max(cursor, b.end());
    }
    // The tail after the last busy interval. If the cursor is already past the wind-down, the
    // difference is negative and nothing is returned.
    if (windDown - cursor >= kFreeStretchLength)
        return FreeStretch{cursor, windDown};
    return std::nullopt;
}

} // namespace brx
