#pragma once

// Moments for tests: a wall-clock time of a day in the process's own zone
// (which the model's calendar uses), a UTC time, or an ISO 8601 text.

#include "foundation/Timestamp.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace brx::test {

// `h:mi:s` on `day` in the process's own time zone.
inline Timestamp local(QDate day, int h, int mi, int s = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(day, QTime(h, mi, s), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
}

// `y-mo-d h:mi:s` in UTC.
inline Timestamp utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch()));
}

// An ISO 8601 date and time such as "2026-12-16T23:30:00Z" (milliseconds kept).
inline Timestamp utc(const char* iso) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch()) / 1000);
}

} // namespace brx::test
