#include "triage/MeetingTimes.h"

#include "model/records/LocalTime.h"
#include "foundation/ZonedDateText.h"

#include <QLocale>

namespace brx {

namespace {

// The moment in the fixed English pattern `pattern` (the words of a draft are
// English whatever the user's locale), in `zone`.
QString meetingPatternText(Timestamp at, const char* pattern, const QTimeZone& zone) {
    return zonedDateText(at, QString::fromLatin1(pattern), QLocale(QLocale::English, QLocale::UnitedStates), zone);
}

QString rangeWords(const DateInterval& range, const QTimeZone& zone, const char* startPattern) {
    const bool sameDay = localDate(range.start, zone) == localDate(range.end(), zone);
    return meetingPatternText(range.start, startPattern, zone) + QStringLiteral(" – ") +
           meetingPatternText(range.end(), sameDay ? "h:mm a" : "EEE, MMM d, h:mm a", zone);
}

} // namespace

QString triage::meetingTimeWords(const DateInterval& range, const QTimeZone& zone,
                                 const std::optional<QTimeZone>& theirZone) {
    QString words = rangeWords(range, zone, "EEE, MMM d, h:mm a");
    if (!theirZone || !theirZone->isValid())
        return words;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(qint64(range.start.unixSeconds()));
    if (theirZone->offsetFromUtc(start) == zone.offsetFromUtc(start))
        return words;
    const bool sameDay = localDate(range.start, zone) == localDate(range.start, *theirZone);
    return words + QStringLiteral(" (") + rangeWords(range, *theirZone, sameDay ? "h:mm a" : "EEE h:mm a") +
           QStringLiteral(" for them)");
}

} // namespace brx
