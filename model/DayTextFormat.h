#pragma once

// The small formatting rules of the day's texts: times shown without a date
// as hour and minute in the user's locale, and word lists joined the way the
// user's language joins them ("Ann, Ben, and Cy" in English, "Ann, Ben, or
// Cy" for a choice).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brx {

struct Loop;

// The moment as a time of day, hour and minute in the user's locale and the
// local time zone ("9:00 AM" in US English, "09:00" in British English, never
// seconds, also under the C locale); empty for a moment that is not a real
// date. Every view shows a time of day this way.
QString shortTimeText(Timestamp t);
// The same after the short weekday ("Tue 9:00 AM" in US English).
QString weekdayAndTimeText(Timestamp t);

// The items joined as the user's locale's standard "and" list; the English
// one when no language is set.
QString localeAndList(const TextList& items);
QString localeAndList(const QStringList& items);
// The items joined as the user's locale's standard "or" list ("Ann, Lee, or
// Bo" in US English); English when no language is set.
QString localeOrList(const QStringList& items);

// Summed minutes as shown: rounded half away from zero, and never below 1.
qint64 shownMinutes(double minutes);
// The cards' estimated minutes summed and shown that way.
qint64 roundedMinutes(const std::vector<Loop>& cards);

} // namespace brx
