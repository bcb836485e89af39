#include "model/MomentDay.h"

#include "day/LocalTime.h"

namespace brx {

Timestamp windDownTime(Timestamp now, qint64 hour, qint64 minute, const Calendar& calendar) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return now;
    const QDate day = localDate(now, calendar.timeZone);
    return localMoment(day, QTime(int(hour), int(minute), 0), calendar.timeZone).value_or(now);
}

std::optional<QString> dueWordsFor(std::optional<Timestamp> date, Timestamp now, const Calendar& calendar) {
    if (!date)
        return std::nullopt;
    const qint64 today = calendar.dayNumber(now);
    const qint64 due = calendar.dayNumber(*date);
    if (today == 0 || due == 0) // a moment the calendar cannot place
        return std::nullopt;
    const qint64 days = due - today;
    if (days < 0)
        return QStringLiteral("Overdue");
    if (days == 0)
        return QStringLiteral("Due today");
    if (days == 1)
        return QStringLiteral("Due tomorrow");
    return std::nullopt;
}

} // namespace brx
