#pragma once

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {

// Timestamps in the internet form of ISO 8601 that web services answer with,
// read and written by hand. Both functions keep no state, so any thread may
// call them at any time.
//
// Reads "YYYY-MM-DDTHH:MM:SS" with optional fractional seconds (1 to 9 digits,
// kept to the millisecond) and then "Z" or an offset "+HH:MM" / "-HH:MM".
// Upper-case "T" and "Z" only; a date alone, a time without an offset, an
// out-of-range field or any other text gives none.
std::optional<Timestamp> parseISO8601Date(QStringView text);

// The form with three digits of fractional seconds, in UTC with "Z":
// 2025-03-04T09:15:30.250Z. A timestamp that is not a finite number gives the
// empty text.
QString formatISO8601Date(Timestamp t);

} // namespace brx
