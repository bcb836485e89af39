#pragma once

// A guess of someone's time zone from the UTC offset their mail carries: the
// user's own zone when it shows that offset, else the zone of the address's
// country domain when it does, else the first of a list of common zones that
// does.

#include "foundation/Timestamp.h"

#include <QString>
#include <QTimeZone>
#include <optional>

namespace brx::triage {

// `offsetSeconds`: seconds east of UTC, compared with each zone's offset at
// `at` (so daylight-saving time decides); `current`: the user's zone;
// `address`: their address, empty when unknown. An offset of 0 gives none.
std::optional<QTimeZone> timeZoneForOffset(int offsetSeconds, Timestamp at, const QTimeZone& current,
                                           const QString& address);

// The address's last "."-separated label, lowercased ("uk" of
// "ann@firm.co.uk"); none when it has none.
std::optional<QString> topLevelDomain(const QString& address);

} // namespace brx::triage
