#pragma once

// Times and texts fitted into narrow places: the age of something ("now",
// "5m", "3h", "6d", "Mar 5"), a wait ("now", "45 sec", "10 min"), and a text
// clipped with an ellipsis.

#include "foundation/Timestamp.h"

#include <QString>
#include <QtGlobal>

namespace brx {

// The age of `date` at `now`: "now" below a minute (and for a date in the
// future), then whole minutes "5m", hours "3h" and days "6d"; from seven days
// on, the abbreviated month and the day in the user's locale and time zone.
QString shortAgo(Timestamp date, Timestamp now);

// Whole seconds `seconds`: "now" below 1; the seconds and " sec" below 60;
// else the minutes rounded up and " min".
QString waitText(qint64 seconds);

// The text when it has at most `limit` user-perceived characters; else its
// first `limit` of them, trimmed, and "…".
QString clippedText(qsizetype limit, QStringView text);

} // namespace brx
