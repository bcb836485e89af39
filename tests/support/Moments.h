#pragma once

// Moments for tests: a wall-clock time of a day in the process's own zone
// (which the model's calendar uses), a UTC time, or an ISO 8601 text; and the
// day most of the model's tests live on.

#include "foundation/Timestamp.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace brx::test {

// A Wednesday in June, far from any clock change.
inline const QDate kWednesday(2024, 6, 12);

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

// `h:mi:s` on `day` in UTC.
inline Timestamp utc(QDate day, int h, int mi, int s = 0) {
    return utc(day.year(), day.month(), day.day(), h, mi, s);
}

// `y-mo-d h:mi:s` in `zone` (noon unless a time is given).
inline Timestamp inZone(const QTimeZone& zone, int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return Timestamp::fromUnixSeconds(double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone).toSecsSinceEpoch()));
}

// An ISO 8601 date and time such as "2026-12-16T23:30:00Z" (milliseconds kept).
inline Timestamp utc(const char* iso) {
    return Timestamp::fromUnixSeconds(
        double(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch()) / 1000);
}

} // namespace brx::test
