#pragma once

// What the connection sync keeps between runs: the version it last saw per
// connection, the connections it keeps, and removals still to send.

#include "foundation/Codec.h"

namespace brx {

using ConnectionVersions = TextMap<qint64>;
using ConnectionsKept = TextMap<QString>;

struct ConnectionSyncState {
#define BRX_CONNECTIONSYNCSTATE_FIELDS(F)                                                                    \
    F(ConnectionVersions, versions) F(ConnectionsKept, kept) F(TextList, removals)
    BRX_FIELDS(BRX_CONNECTIONSYNCSTATE_FIELDS)
};
BRX_RECORD(ConnectionSyncState)

} // namespace brx
