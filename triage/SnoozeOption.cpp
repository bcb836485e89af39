/*
 * Builds the menu of moments a card can be put off to, and words such moments for display. The
 * mornings depend only on the time, the calendar and the work days, so withMornings can work them
 * out once and the result can be passed to choices for many cards. choices then adds each option
 * that fits, testing later ones against those already listed. Days are counted in the calendar's
 * zone throughout, not in 24-hour spans.
 */
#include "triage/SnoozeOption.h"

#include "model/records/LocalTime.h"
#include "foundation/ZonedDateText.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace brx {

namespace {

// The moment by an ICU skeleton in the user's locale and `zone`.
QString skeletonText(Timestamp at, const char* skeleton, const QTimeZone& zone) {
    return zonedSkeletonText(at, QString::fromLatin1(skeleton), QLocale(), zone);
}

// Weekday numbers counted from Sunday (1) to Saturday (7).
int sundayFirstWeekday(QDate day) { return day.dayOfWeek() % 7 + 1; }

// The morning of the next-day choice and whether it was moved past days off.
struct NextMorning {
    Timestamp at;
    bool moved = false;
};

std::optional<Timestamp> morningOf(QDate day, const SnoozeOption::Inputs& in) {
    return localMoment(day, QTime(in.morningHour, in.morningMinute), in.calendar.timeZone);
}

// Finds the coming morning, then steps over days off. On Friday at 22:00 with work days Monday to
// Friday, it starts from Saturday and ends on Monday with `moved` true.
std::optional<NextMorning> nextMorning(const SnoozeOption::Inputs& in) {
    const QTimeZone& zone = in.calendar.timeZone;
    const QDate today = localDate(in.now, zone);
    if (!today.isValid())
        return std::nullopt;
    // Until 4:59 the night still belongs to the day before: this morning.
    const int hour = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(in.now.unixSeconds() * 1000.0)), zone).time().hour();
    QDate day = hour <= 4 ? today : today.addDays(1);
    std::optional<Timestamp> at = morningOf(day, in);
    if (!at)
        return std::nullopt;
    // Matters for an early morning setting: at 4:30 with a morning time of 4:15, this morning has
    // already passed, so the next day is taken.
    if (*at <= in.now) {
        day = day.addDays(1);
        at = morningOf(day, in);
        if (!at)
            return std::nullopt;
    }
    NextMorning morning{*at};
    // No work days at all means no day is skipped, and seven steps are enough to try each weekday.
    // Qt counts Monday 1 to Sunday 7, so Saturday becomes 7 and Sunday 1 to match `workDays`.
    for (int i = 0; i < 7 && !in.workDays.empty() && !in.workDays.contains(sundayFirstWeekday(day)); ++i) {
        day = day.addDays(1);
        // If a day's morning cannot be formed, the last good one is kept while the search goes on.
        if (const std::optional<Timestamp> next = morningOf(day, in))
            morning = {*next, true};
    }
    return morning;
}

// The first Monday morning more than 24 hours away. On Sunday at 20:00 with mornings at 8:45, the
// next day's morning is too near, so the Monday a week later is returned; this is why the loop
// runs past seven days.
std::optional<Timestamp> nextWeekMorning(const SnoozeOption::Inputs& in) {
    const Timestamp after = in.now + 86400;
    const QDate first = localDate(after, in.calendar.timeZone);
    if (!first.isValid())
        return std::nullopt;
    for (int i = 0; i <= 8; ++i) {
        const QDate day = first.addDays(i);
        if (day.dayOfWeek() != Qt::Monday)
            continue;
        if (const std::optional<Timestamp> at = morningOf(day, in); at && *at > after)
            return at;
    }
    return std::nullopt;
}

bool hasUntil(const std::vector<SnoozeOption>& list, Timestamp at) {
    return std::ranges::any_of(list, [&](const SnoozeOption& o) { return o.until == at; });
}

void sortByUntil(std::vector<SnoozeOption>& list) {
    // Stable, so choices with equal times keep the order in which they were added.
    std::ranges::stable_sort(list, {}, &SnoozeOption::until);
}

} // namespace

SnoozeOption::Inputs SnoozeOption::withMornings(Inputs in) {
    Inputs::Mornings mornings;
    if (const std::optional<NextMorning> morning = nextMorning(in)) {
        mornings.next = morning->at;
        mornings.moved = morning->moved;
    }
    mornings.nextWeek = nextWeekMorning(in);
    in.mornings = mornings;
    return in;
}

std::vector<SnoozeOption> SnoozeOption::choices(const Inputs& given) {
    // Mornings that are already filled in are used as they are, so they must come from the same
    // `now`, calendar, morning time and work days.
    const Inputs in = given.mornings ? given : withMornings(given);
    std::vector<SnoozeOption> list{{QStringLiteral("In an hour"), in.now + 3600}};
    // The card returns 15 minutes before the meeting, and the meeting must be over 30 minutes
    // away. At 10:00, a meeting at 10:40 gives 10:25.
    if (in.meetingWith && in.meetingWith->meeting.start - in.now > 1800)
        list.push_back({QStringLiteral("Before your meeting with ") + in.meetingWith->firstName,
                        in.meetingWith->meeting.start - 900});
    // Only a meeting that starts within four hours counts; the card returns five minutes after it
    // ends.
    if (in.nextMeetingToday && in.nextMeetingToday->start > in.now && in.nextMeetingToday->start - in.now < 14400)
        list.push_back({QStringLiteral("After your next meeting"), in.nextMeetingToday->end + 300});
    // Offered only while the end of the day is over 90 minutes away, which keeps it apart from "In
    // an hour".
    if (in.dayEnds - in.now > 5400)
        list.push_back({QStringLiteral("Later today"), in.dayEnds});

    std::optional<NextMorning> morning;
    if (in.mornings->next)
        morning = NextMorning{*in.mornings->next, in.mornings->moved};
    if (morning) {
        const QString title = morning->moved
                                  ? skeletonText(morning->at, "EEEE", in.calendar.timeZone) + QStringLiteral(" morning")
                                  : QStringLiteral("Tomorrow morning");
        list.push_back({title, morning->at});
    }
    // On a Friday with work days Monday to Friday, both mornings fall on the same Monday, and the
    // second is left out.
    if (const std::optional<Timestamp> week = in.mornings->nextWeek; week && !hasUntil(list, *week))
        list.push_back({QStringLiteral("Next week"), *week});

    // Being free must be over 30 minutes off, before the day ends, and at least 15 minutes from
    // each listed choice. With "In an hour" at 11:00, free at 11:10 is 600 seconds away and is not
    // offered.
    if (in.freeAt && *in.freeAt - in.now > 1800 && *in.freeAt < in.dayEnds &&
        std::ranges::none_of(list, [&](const SnoozeOption& o) { return std::abs(o.until - *in.freeAt) < 900; })) {
        list.push_back({QStringLiteral("When you're free"), *in.freeAt});
        sortByUntil(list);
    }

    if (in.due && morning) {
        // The due day's morning is offered, not the due time itself, and only when it is later
        // than the next morning already listed.
        const std::optional<Timestamp> dueMorning = morningOf(localDate(*in.due, in.calendar.timeZone), in);
        if (dueMorning && *dueMorning > morning->at && !hasUntil(list, *dueMorning)) {
            list.push_back({QStringLiteral("The morning it's due"), *dueMorning});
            sortByUntil(list);
        }
    }
    return list;
}

namespace {

// Whole days from the start of `now`'s day to the start of `date`'s day in
// the calendar's zone; none when either day cannot be formed.
std::optional<qint64> daysApart(Timestamp date, Timestamp now, const QTimeZone& zone) {
    const QDate day = localDate(date, zone);
    const QDate today = localDate(now, zone);
    if (!day.isValid() || !today.isValid())
        return std::nullopt;
    return today.daysTo(day);
}

} // namespace

QString whenWords(Timestamp date, Timestamp now, const Calendar& calendar) {
    const QTimeZone& zone = calendar.timeZone;
    const QString time = timeOfDayText(date, QLocale(), zone);
    const std::optional<qint64> days = daysApart(date, now, zone);
    // Calendar days are compared: at 23:00, a moment at 1:00 is two hours away but reads as
    // tomorrow. An empty count equals neither 0 nor 1 and falls through.
    if (days == 0)
        return time;
    if (days == 1)
        return QStringLiteral("tomorrow at ") + time;
    // A count that cannot be made reads as near: the weekday.
    const char* dayPattern = days.value_or(0) < 7 ? "EEEE" : "EEEEMMMd";
    return skeletonText(date, dayPattern, zone) + QStringLiteral(" at ") + time;
}

QString shortWhenWords(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale) {
    const QTimeZone& zone = calendar.timeZone;
    const QString time = timeOfDayText(date, locale, zone);
    const std::optional<qint64> days = daysApart(date, now, zone);
    if (days == 0)
        return time;
    // Seven days ahead has the same weekday name as today, so from there on the date is shown
    // instead.
    if (days.value_or(0) < 7)
        return zonedDateText(date, QStringLiteral("EEE"), locale, zone) + QLatin1Char(' ') + time;
    return zonedSkeletonText(date, QStringLiteral("MMMd"), locale, zone) + QStringLiteral(", ") + time;
}

} // namespace brx
