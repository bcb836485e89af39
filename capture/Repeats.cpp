// The next occurrence of a repeating promise, put on the list when the one
// before is closed: due one period later and hidden until the morning of its
// due day.

#include "capture/Repeats.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/LocalTime.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The day of the month a monthly repeat keeps: the number after the last
// ":" ("monthly:31"), else none.
std::optional<int> repeatDay(const QString& repeats) {
    const QStringList pieces = repeats.split(u':', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString& last = pieces.back();
    const qsizetype digitsFrom = (last.startsWith(u'+') || last.startsWith(u'-')) ? 1 : 0;
    if (last.size() == digitsFrom ||
        !std::all_of(last.begin() + digitsFrom, last.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int day = last.toInt(&ok);
    return ok ? std::optional<int>(day) : std::nullopt;
}

// Another open occurrence of the same series is already on the list.
bool seriesGoesOn(const std::vector<Loop>& loops, const Loop& closed) {
    return std::ranges::any_of(loops, [&](const Loop& l) {
        return l.id != closed.id && l.kind == Loop::Kind::promise && l.status != Loop::Status::done && l.promise &&
               l.promise->repeats && l.title == closed.title && l.counterpart == closed.counterpart;
    });
}

// `months` months after the month of `base`, at its hour and minute, on
// `day` or the month's last day when it is shorter.
std::optional<Timestamp> monthsOn(QDate base, QTime time, qint64 months, int day, const QTimeZone& zone) {
    const QDate first = QDate(base.year(), base.month(), 1).addMonths(int(months));
    if (!first.isValid())
        return std::nullopt;
    const QDate on(first.year(), first.month(), std::min(day, first.daysInMonth()));
    if (!on.isValid())
        return std::nullopt;
    return localMoment(on, QTime(time.hour(), time.minute()), zone);
}

// The wall-clock time of the moment in `zone`, for a moment whose local day
// can be formed.
QTime wallTime(Timestamp t, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000.0)), zone).time();
}

} // namespace

std::optional<Loop> capture::nextRepeat(AppModel& model, const Loop& closed) {
    if (closed.kind != Loop::Kind::promise || !closed.promise || !closed.promise->repeats)
        return std::nullopt;
    if (seriesGoesOn(coreState(model).loops(), closed)) return std::nullopt;
    const Calendar calendar = Calendar::current();
    const QTimeZone& zone = calendar.timeZone;
    const Timestamp now = coreState(model).exactNow;
    const QDate today = localDate(now, zone);
    const Timestamp base = closed.promise->dueDate.value_or(now);
    const QDate baseDay = localDate(base, zone);
    if (!today.isValid() || !baseDay.isValid())
        return std::nullopt;
    const QTime baseTime = wallTime(base, zone);

    PromiseRef promise = *closed.promise;
    const QString& repeats = *promise.repeats;
    std::optional<Timestamp> next;
    if (repeats.startsWith(QLatin1StringView("monthly"))) {
        const int day = repeatDay(repeats).value_or(baseDay.day());
        // At least one month on, and then as many as it takes to pass today
        // (counted rather than stepped, for a due date long past).
        const qint64 monthsToToday =
            (qint64(today.year()) * 12 + today.month()) - (qint64(baseDay.year()) * 12 + baseDay.month());
        for (qint64 months = std::max<qint64>(1, monthsToToday); months <= std::max<qint64>(1, monthsToToday) + 1;
             ++months) {
            next = monthsOn(baseDay, baseTime, months, day, zone);
            if (!next || localDate(*next, zone) > today)
                break;
        }
        if (!next || localDate(*next, zone) <= today)
            return std::nullopt;
        promise.repeats = QStringLiteral("monthly:") + QString::number(day);
        promise.due = zonedSkeletonText(*next, QStringLiteral("MMMd"), QLocale(), zone);
    } else {
        const qint64 weeks = std::max<qint64>(1, baseDay.daysTo(today) / 7 + 1);
        next = localMoment(baseDay.addDays(7 * weeks), baseTime, zone);
        if (!next)
            return std::nullopt;
        promise.due = zonedSkeletonText(*next, QStringLiteral("EEEE"), QLocale(), zone);
    }
    promise.dueDate = *next;
    promise.writingSince = std::nullopt;
    const Preferences& prefs = coreState(model).prefs();
    const Timestamp reminder =
        localMoment(localDate(*next, zone), QTime(int(prefs.morningHour), int(prefs.morningMinute), 0), zone)
            .value_or(*next);
    promise.meetingEnd = now >= reminder ? now : reminder;

    Loop loop;
    loop.id = QStringLiteral("added:") + uppercased(QUuid::createUuid().toString(QUuid::WithoutBraces));
    loop.source = closed.source;
    loop.kind = Loop::Kind::promise;
    loop.status = Loop::Status::open;
    loop.title = closed.title;
    loop.counterpart = closed.counterpart;
    loop.counterpartEmail = closed.counterpartEmail;
    loop.why = closed.why;
    loop.isDemo = closed.isDemo;
    loop.rank = mentionsSoonDeadline(*promise.due) ? 3.2 : 2.4;
    loop.receivedAt = now;
    if (reminder > now)
        loop.snoozedUntil = reminder;
    loop.promise = std::move(promise);
    return loop;
}

} // namespace brx
