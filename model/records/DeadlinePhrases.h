#pragma once

// Deadlines people write into mail and chat ("by Friday", "before EOD
// tomorrow"), read into the words shown on a card and the date they mean.

#include "model/records/CalendarDayNumber.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace brx {

// A deadline phrase as written and the moment it means.
struct Deadline {
    QString words;
    Timestamp due;
};

// The deadline phrase in `text`, written at `sentAt`, and the moment after
// `sentAt` that it means in `calendar`; none when the text names no deadline.
std::optional<Deadline> deadlineDate(QStringView text, Timestamp sentAt, const Calendar& calendar);

// 9:00 on the day after `t` in `calendar` (never the same day; on a day the
// clocks skip 9:00, the first moment after the jump); `t` itself when that
// day cannot be formed.
Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar);

} // namespace brx
