#pragma once

// The one sentence shown on the day of the first inbox read about what has
// waited longest: a reply somebody waits for, a promise past its day, a
// question nobody answered.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// At most two clauses, in the order reply, promise, follow-up, joined by
// ", and ", the first letter upper-cased and ended with ".". None outside
// the day of the first read, in demo mode, or with nothing to say.
std::optional<QString> waitingSummary(const AppModel& model);

// "from " and the full weekday of `date` when its day is under 7 days
// before today's (or the days cannot be counted), else "from " and the
// short month and the day, in `locale`.
QString waitingSinceWords(Timestamp date, Timestamp now, const Calendar& calendar = Calendar::current(),
                          const QLocale& locale = QLocale());

} // namespace brx::slack
