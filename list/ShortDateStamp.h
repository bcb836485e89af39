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

} // namespace brx::list
