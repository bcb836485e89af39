/*
 * Words the titles, times, reasons and errors shown for calendar holds. The functions keep no
 * state: the current time and the calendar come from the caller, and the times of day go through
 * calendarTimeText, so a reason and a slot label write the same moment alike.
 */
#include "day/HoldTexts.h"

#include "day/CalendarPlan.h"

#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "google/CalendarClient.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/records/FirstName.h"
#include "model/records/LocalTime.h"
#include "model/ProblemTexts.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace brx {

namespace {

constexpr qsizetype kLongestHoldTitle = 100;

} // namespace

// Drops the fraction of a second first, so that 14:29:59.7 is formatted from 14:29:59 and can't be
// rounded up to 14:30.
QString day::calendarTimeText(Timestamp t, const Calendar& calendar) {
    return timeOfDayText(Timestamp::fromUnixSeconds(std::floor(t.unixSeconds())), QLocale(), calendar.timeZone);
}

QString day::holdTitle(const Loop& loop) {
    const QString first = firstName(loop.counterpart);
    QString title;
    switch (loop.kind) {
    case Loop::Kind::reply:
        title = QStringLiteral("Reply to ") + first + QStringLiteral(": ") + loop.title;
        break;
    case Loop::Kind::review:
        // Items with this id prefix keep their bare title; other reviews get "Review: " in front.
        title = loop.id.startsWith(QStringLiteral("github-changes:")) ? loop.title
                                                                       : QStringLiteral("Review: ") + loop.title;
        break;
    case Loop::Kind::promise:
        title = loop.promiseForMe() ? loop.displayTitle()
                                    : loop.displayTitle() + QStringLiteral(" (for ") + first + QStringLiteral(")");
        break;
    default:
        title = loop.title;
        break;
    }
    // The cut comes after the prefix and suffix are added, so the limit covers the whole title and
    // a long promise can lose its "(for Ana)" ending.
    return cutText(title, kLongestHoldTitle);
}

QString day::holdReasonText(const HoldRef& hold, Timestamp now, const Calendar& calendar) {
    return holdReasonText(hold.start, now, calendar);
}

// Compares calendar days in the calendar's time zone, not elapsed hours: at 23:50, a hold at 00:10
// is twenty minutes away but already gets its weekday.
QString day::holdReasonText(Timestamp start, Timestamp now, const Calendar& calendar) {
    const QDate day = localDate(start, calendar.timeZone);
    if (day == localDate(now, calendar.timeZone))
        return QStringLiteral("On your calendar at ") + calendarTimeText(start, calendar);
    return QStringLiteral("On your calendar ") + QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat) +
           QStringLiteral(" at ") + calendarTimeText(start, calendar);
}

// The day word comes from the start alone; the end adds only its time of day.
QString day::slotLabel(const DateInterval& slot, Timestamp now, const Calendar& calendar) {
    return CalendarPlan::dayWord(slot.start, now, calendar) + QStringLiteral(", ") + calendarTimeText(slot.start, calendar) + QStringLiteral(" \u2013 ") +
           calendarTimeText(slot.end(), calendar);
}

QString day::holdErrorText(const RequestError& error) {
    if (const auto* api = std::get_if<APIError>(&error)) {
        // Status 403 alone is not enough. The body must also name a missing permission, because
        // reconnecting helps only then; other refusals get the general text below.
        if (api->kind == APIError::Kind::http && api->status == 403 &&
            (api->body.contains(QStringLiteral("ACCESS_TOKEN_SCOPE_INSUFFICIENT")) ||
             api->body.contains(QStringLiteral("insufficientPermissions"))))
            return QStringLiteral("Brenvix can't add to your calendar yet: your Google connection only lets it read "
                                  "it. Reconnect Google in Settings \u2192 Accounts to allow it.");
    }
    return QStringLiteral("Couldn't add the hold: ") + tryAgainByHand(describe(error));
}

QString day::mayBeOnCalendarText(const QString& what) {
    return what + QStringLiteral(" may already be on your calendar: ") + WriteFailure::unconfirmedReason();
}

} // namespace brx
