// The day book's look at tomorrow: what is still open, each item's plan line
// and the start of tomorrow.

#include "day/BookPlan.h"

#include "day/HoldTexts.h"

#include <QSet>

namespace brx {

std::vector<Loop> day::dayBook::stillOpen(const std::vector<Loop>& open, const std::vector<Loop>& snoozed,
                                       std::optional<Timestamp> until) {
    std::vector<Loop> result = open;
    QSet<QString> ids;
    for (const Loop& loop : open)
        ids.insert(loop.id);
    if (!until)
        return result;
    for (const Loop& loop : snoozed) {
        if (ids.contains(loop.id) || loop.isCodingAgentTurn() || !loop.snoozedUntil || *until < *loop.snoozedUntil)
            continue;
        result.push_back(loop);
    }
    return result;
}

std::optional<QString> day::dayBook::planLine(const Book::Plan& plan, Timestamp now, Timestamp windDown,
                                           const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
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
    if (today == 0)
        return std::nullopt;
    const Meeting* earliest = nullptr;
    for (const Meeting& meeting : meetings)
        if (calendar.dayNumber(meeting.start) == today + 1 && (!earliest || meeting.start < earliest->start))
            earliest = &meeting;
    if (!earliest)
        return std::nullopt;
    return earliest->title + QStringLiteral(" at ") + calendarTimeText(earliest->start, calendar);
}

} // namespace brx
