#pragma once

// The date of an HTTP header ("Date", "Retry-After"):
// "Wed, 21 Oct 2026 07:28:00 GMT".

#include "foundation/Timestamp.h"

#include <QByteArrayView>
#include <optional>

namespace brx {

// The time an HTTP date names; none when the text is not one. Day and month
// names are read in English whatever the user's language; the zone must be
// "GMT" (or "UTC"), since a server's own zone name could mean anything.
std::optional<Timestamp> parseHTTPDate(QByteArrayView text);

} // namespace brx
