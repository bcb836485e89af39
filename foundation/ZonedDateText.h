#pragma once

// A moment written out by ICU in a given time zone: by a fixed pattern, or by
// a skeleton that the locale turns into its own pattern ("EEEE" → "Monday");
// and by a fixed pattern in the fixed English of "en_US_POSIX", for words
// that must not follow the user's locale.

#include "foundation/Timestamp.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brx {

// The moment in `pattern` (an ICU date pattern) in `locale` and `zone`;
// empty for a moment that is not a real date.
QString zonedDateText(Timestamp at, const QString& pattern, const QLocale& locale, const QTimeZone& zone);

// The locale's best pattern for `skeleton` ("EEEE" → "cccc", "jmm" → "h:mm a"
// in US English); empty when ICU has none. The C locale reads as US English.
QString bestDatePattern(const QString& skeleton, const QLocale& locale);

// The same with the locale's best pattern for `skeleton`.
QString zonedSkeletonText(Timestamp at, const QString& skeleton, const QLocale& locale, const QTimeZone& zone);

// The moment as a time of day: hour and minute on the locale's own clock
// ("3:13 PM" in US English, "15:13" in British English), never seconds; the
// C locale reads as US English.
QString timeOfDayText(Timestamp at, const QLocale& locale, const QTimeZone& zone);

// The moment with the locale's complete date and its short time ("Tuesday,
// March 5, 2024 at 3:04 PM" in US English); the C locale reads as US
// English.
QString fullDateShortTimeText(Timestamp at, const QLocale& locale, const QTimeZone& zone);

// One fixed pattern in one zone, in the locale "en_US_POSIX": English day and
// month names and AM and PM whatever the user's locale.
struct PosixDateFormatter {
    QString pattern;
    QTimeZone zone;

    // Empty for a moment that is not a real date.
    QString text(Timestamp at) const;
};
PosixDateFormatter posixDateFormatter(const QString& pattern, const QTimeZone& zone);

// The zone's short name at the moment in US English, standard or daylight as
// the zone is then ("PST", "PDT", "GMT+9" for a zone without a common
// abbreviation); empty for a zone ICU does not know.
QString shortZoneName(const QTimeZone& zone, Timestamp at);

// The first day of the week in `locale`, counted from Sunday 1 to Saturday 7
// (en_US 1, en_GB 2); Sunday when ICU cannot tell.
int firstWeekday(const QLocale& locale);

// The week of the year of the moment in `zone` by the rules of `locale`
// (its first weekday and the days a first week needs), not ISO's: 5 January
// 2025 is in week 2 in US English and week 1 in British English. 0 for a
// moment that is not a real date.
int weekOfYear(Timestamp at, const QLocale& locale, const QTimeZone& zone);

} // namespace brx
