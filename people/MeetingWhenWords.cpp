#include "people/MeetingWhenWords.h"

#include "model/records/LocalTime.h"
#include "foundation/ZonedDateText.h"

#include <QLocale>

namespace brx {

QString meetingWhenWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QString time = timeOfDayText(date, QLocale(), zone);
    const QDate day = localDate(date, zone);
    const QDate today = localDate(now, zone);
    if (day.isValid() && day == today)
        return QStringLiteral("today at ") + time;
    if (day.isValid() && today.isValid() && day == today.addDays(1))
        return QStringLiteral("tomorrow at ") + time;
    return zonedSkeletonText(date, QStringLiteral("EEEE"), QLocale(), zone) + QStringLiteral(" at ") + time;
}

} // namespace brx
