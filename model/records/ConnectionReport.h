#pragma once

// One connection of this computer as reported to the user's service account.

#include "foundation/Codec.h"

namespace brx {

// `provider`: the kind of source (e.g. "slack"); `externalId`: the source's
// own id of the connection; `label`: the words shown for it.
struct ConnectionReport {
#define BRX_CONNECTIONREPORT_FIELDS(F) F(QString, provider) F(QString, externalId) F(QString, label)
    BRX_FIELDS(BRX_CONNECTIONREPORT_FIELDS)
};
BRX_RECORD(ConnectionReport)

} // namespace brx
