#pragma once

// A time zone for a UTC offset seen in someone's mail: the user's own zone
// when it shows that offset, else the zone of the address's country domain,
// else a common zone that does.

#include "foundation/Timestamp.h"

#include <QString>
#include <QTimeZone>
#include <optional>

namespace brx::triage {

// `offsetSeconds`: seconds east of UTC, at `at`. `address` lowercased.
std::optional<QTimeZone> timeZoneForOffset(int offsetSeconds, Timestamp at, const QTimeZone& current,
                                           const QString& address);

} // namespace brx::triage
