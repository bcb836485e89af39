#pragma once

// The system's time zone, read again only when the TZ variable changes or a
// few seconds have passed: asking the system each time reads its zone files
// and costs more than whatever the zone is then used for.

#include <QTimeZone>

namespace brx {

QTimeZone systemZone();

} // namespace brx
