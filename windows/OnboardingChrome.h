#pragma once

// The chrome shared by the first run's pages.

#include <QDateTime>
#include <QString>

namespace brx::windows {

// The clock label of a daily time on the day of `now` ("8:45 AM" in a US
// English locale); a time the day lacks gives the next one that exists.
QString clockText(int hour, int minute, const QDateTime& now);

} // namespace brx::windows
