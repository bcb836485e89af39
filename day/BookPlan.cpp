// The day book's look at tomorrow: what is still open, each item's plan line,
// the start of tomorrow and the people the user will see.

#include "day/BookPlan.h"

#include "day/HoldTexts.h"

#include <QSet>
#include <algorithm>

namespace brx {

std::vector<Loop> day::dayBook::stillOpen(const std::vector<Loop>& open, const std::vector<Loop>& snoozed,
                                       std::optional<Timestamp> until) {
    std::vector<Loop> result = open;
    QSet<QString> ids;
    for (const Loop& loop : open)
        ids.insert(loop.id);
    // Without a time to come back by, no snoozed item can qualify, so the open ones are the whole
    // answer.
    if (!until)
        return result;
    for (const Loop& loop : snoozed) {
        // Only a strictly later return is skipped: with `until` at 9:00, an item snoozed to 9:00
        // is taken and one snoozed to 9:01 is not.
        if (ids.contains(loop.id) || loop.isCodingAgentTurn() || !loop.snoozedUntil || *until < *loop.snoozedUntil)
            continue;
        result.push_back(loop);
    }
    return result;
}

std::optional<QString> day::dayBook::planLine(const Book::Plan& plan, Timestamp now, Timestamp windDown,
                                           const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    // The test against 0 matters: two moments whose days cannot be counted would both give 0 and
    // pass for the same day.
    const auto onToday = [&](Timestamp t) { return today != 0 && calendar.dayNumber(t) == today; };
    std::optional<QString> first;
    if (plan.firstTomorrow)
        first = QStringLiteral("First thing tomorrow");
    else if (plan.backAt)
        first = onToday(*plan.backAt) ? QStringLiteral("Back at ") + calendarTimeText(*plan.backAt, calendar)
                                      : QStringLiteral("Back with tomorrow's plan");
    else if (plan.held)
        first = holdReasonText(*plan.held, now, calendar);
    else if (plan.fitsBefore)
        first = *plan.fitsBefore == windDown
                    ? QStringLiteral("Today, before wind-down")
                    : QStringLiteral("Today, before ") + calendarTimeText(*plan.fitsBefore, calendar);
    // The due words are joined on only when there is a first part, so the line never opens with a
    // separator.
    if (first && plan.due)
        return *first + QStringLiteral(" · ") + *plan.due;
    return first ? first : plan.due;
}

std::optional<QString> day::dayBook::tomorrowStartsWith(const std::optional<QString>& firstTitle,
                                                     const std::vector<Meeting>& meetings, Timestamp now,
                                                     const Calendar& calendar) {
    if (firstTitle)
        return firstTitle;
    const qint64 today = calendar.dayNumber(now);
    // Were an uncountable today let through, the loop below would look for meetings on day number
    // 1.
    if (today == 0)
        return std::nullopt;
    // Points into the caller's list, which stays unchanged during the call, so no meeting is
    // copied while searching.
    const Meeting* earliest = nullptr;
    for (const Meeting& meeting : meetings)
        if (calendar.dayNumber(meeting.start) == today + 1 && (!earliest || meeting.start < earliest->start))
            earliest = &meeting;
    if (!earliest)
        return std::nullopt;
    return earliest->title + QStringLiteral(" at ") + calendarTimeText(earliest->start, calendar);
}

std::vector<Book::Seeing> day::dayBook::seeing(const std::vector<Meeting>& meetings, Timestamp now,
                                              const Calendar& calendar) {
    std::vector<Book::Seeing> result;
    const qint64 today = calendar.dayNumber(now);
    if (today == 0)
        return result;
    // Pointers are sorted so that the caller's list keeps its order and the meetings are not
    // copied.
    std::vector<const Meeting*> sorted;
    sorted.reserve(meetings.size());
    for (const Meeting& meeting : meetings)
        sorted.push_back(&meeting);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Meeting* a, const Meeting* b) { return a->start < b->start; });
    QSet<QString> seen;
    for (const Meeting* meeting : sorted) {
        const qint64 day = calendar.dayNumber(meeting->start);
        // A meeting under way still counts: one from 2:00 to 3:00 is in at 2:30 and out at 3:00.
        // The day is judged by the start alone, so a meeting begun yesterday is out even while it
        // runs.
        const bool later = day == today && now < meeting->end;
        const bool tomorrow = day == today + 1;
        if (!later && !tomorrow)
            continue;
        for (const Meeting::Attendee& attendee : meeting->attendees) {
            Book::Seeing person{attendee.name, attendee.email, meeting->title, meeting->start, tomorrow};
            const QString id = person.id();
            // The meetings are already in order of start, so someone met at 2:00 and again at 4:00
            // today is kept with the 2:00 meeting.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            result.push_back(std::move(person));
        }
    }
    // The sort is stable so that people of the same meeting, who share a start, stay in attendee
    // order.
    std::stable_sort(result.begin(), result.end(), [](const Book::Seeing& a, const Book::Seeing& b) {
        return a.tomorrow != b.tomorrow ? !a.tomorrow : a.start < b.start;
    });
    return result;
}

std::vector<Book::Gathering> day::dayBook::gatherings(const std::vector<Book::Seeing>& seeing) {
    std::vector<Book::Gathering> result;
    for (const Book::Seeing& person : seeing) {
        Meeting::Attendee attendee;
        attendee.name = person.name;
        attendee.email = person.email;
        // Start and title together stand for the meeting here, so two meetings with the same title
        // at the same moment become one gathering.
        const auto gathering = std::find_if(result.begin(), result.end(), [&](const Book::Gathering& g) {
            return g.start == person.start && g.title == person.meeting;
        });
        if (gathering != result.end())
            gathering->people.push_back(std::move(attendee));
        else
            result.push_back({person.start, person.meeting, {std::move(attendee)}});
    }
    return result;
}

} // namespace brx
