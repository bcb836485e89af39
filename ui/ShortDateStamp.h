#pragma once

// The few words a timeline or a list row shows beside an entry: the time for
// today, "Yesterday" or "Tomorrow", the weekday up to six days away, the
// month and day beyond. Days are the calendar's local days, not 24 hours.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QLocale>
#include <QString>

namespace brx::list {

QString shortStamp(Timestamp date, Timestamp now, const Calendar& calendar, const QLocale& locale = QLocale());

// "Today", "Yesterday", the weekday within the week, else the abbreviated
// month and day (with the year outside this year), then ", " and the time
// of day, in `locale` and the calendar's time zone.
QString dayAndTimeWords(Timestamp at, Timestamp now, const Calendar& calendar, const QLocale& locale = QLocale());

} // namespace brx::list
