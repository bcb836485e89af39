#pragma once

// A moment written out by ICU in a given time zone: by a fixed pattern, or by
// a skeleton that the locale turns into its own pattern ("EEEE" → "Monday").

#include "foundation/Timestamp.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace brx {

// The moment in `pattern` (an ICU date pattern) in `locale` and `zone`;
// empty for a moment that is not a real date.
QString zonedDateText(Timestamp at, const QString& pattern, const QLocale& locale, const QTimeZone& zone);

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

} // namespace brx
