/*
 * Puts a time range into words in one zone and, when the other person's clock differs at the
 * start, adds the same range in theirs. The list form runs the single-range form on each range
 * with this computer's zone. Nothing is stored between calls.
 */
#include "triage/MeetingTimes.h"

#include "foundation/ZonedDateText.h"

#include <QDateTime>
#include <cmath>

namespace brx {

namespace {

QString meetingText(Timestamp at, const char* pattern, const QTimeZone& zone) {
    return posixDateFormatter(QString::fromLatin1(pattern), zone).text(at);
}

// The zone's abbreviation at `at`, or its identifier when it has none.
QString meetingZoneLabel(const QTimeZone& zone, Timestamp at) {
    const QString name = shortZoneName(zone, at);
    return name.isEmpty() ? QString::fromLatin1(zone.id()) : name;
}

// The range from `startPattern` to the end's time of day, and the zone.
QString meetingRangeText(const DateInterval& range, const QTimeZone& zone, const char* startPattern) {
    return meetingText(range.start, startPattern, zone) + QStringLiteral(" – ") +
           meetingText(range.end(), "h:mm a", zone) + u' ' + meetingZoneLabel(zone, range.start);
}

} // namespace

QString triage::meetingTimeWords(const DateInterval& range, const QTimeZone& zone,
                                 const std::optional<QTimeZone>& theirZone) {
    const QString words = meetingRangeText(range, zone, "EEE, MMM d, h:mm a");
    // The negated comparison also turns away a NaN start, and the bound keeps the cast to qint64
    // below in range.
    if (!theirZone || !theirZone->isValid() || !(std::abs(range.start.seconds) <= 1e13))
        return words;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(std::floor(range.start.unixSeconds())), Qt::UTC);
    // Offsets at the start decide, not zone names: two differently named zones both at UTC+1 then
    // give no second range.
    if (theirZone->offsetFromUtc(start) == zone.offsetFromUtc(start))
        return words;
    // Compares calendar dates, not hours: 9 PM on the 5th at UTC-5 is 3 AM on the 6th at UTC+1, so
    // their weekday is shown.
    const bool sameDay = meetingText(range.start, "yyyyMMdd", zone) == meetingText(range.start, "yyyyMMdd", *theirZone);
    return words + QStringLiteral(" (") + meetingRangeText(range, *theirZone, sameDay ? "h:mm a" : "EEE h:mm a") +
           QStringLiteral(" for them)");
}

TextList triage::openTimeWords(const std::vector<DateInterval>& times, const std::optional<QTimeZone>& theirZone) {
    TextList words;
    for (const DateInterval& time : times)
        words.push_back(meetingTimeWords(time, QTimeZone::systemTimeZone(), theirZone));
    return words;
}

} // namespace brx
