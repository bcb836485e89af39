#pragma once

// The small formatting rules of the day's texts: times shown without a date
// in the user's short time style, and word lists joined the way the user's
// language joins them ("Ann, Ben, and Cy" in English).

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brx {

struct Loop;

// The moment as a time of day in the short style of the user's locale, in
// the local time zone ("9:00 AM" in US English); empty for a moment that is
// not a real date.
QString shortTimeText(Timestamp t);

// The items joined as the user's locale's standard "and" list; the English
// one when no language is set.
QString localeAndList(const TextList& items);
QString localeAndList(const QStringList& items);

// Summed minutes as shown: rounded half away from zero, and never below 1.
qint64 shownMinutes(double minutes);
// The cards' estimated minutes summed and shown that way.
qint64 roundedMinutes(const std::vector<Loop>& cards);

} // namespace brx
