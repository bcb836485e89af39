#pragma once

// The text of a service renewal record as the keychain item
// "brenvix_renewal" holds it: a whole record that reads back, so that a
// fixture sharing the list through the service stores one the program
// takes.

#include "foundation/Codec.h"
#include "model/records/BrenvixSession.h"

#include <QString>

namespace brx::test {

inline QString storedRenewalText(const QString& account = QStringLiteral("acc"),
                                 Timestamp expiresAt = Timestamp{900000000}) {
    const BrenvixSession::Renewal record{QStringLiteral("REFRESH"), expiresAt, account,
                                         {QStringLiteral("me@example.com")}};
    return QString::fromUtf8(encodeJson(record).value());
}

} // namespace brx::test
