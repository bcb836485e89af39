#pragma once

// Who may read one source scope now, as the system's own service answers
// ("google:" plus an address, "slack:" plus a workspace, "github", "linear",
// "granola", "holds").

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <optional>

namespace brx {

// `mine` when this computer holds it, `holder` the name of the computer that does,
// `expiresAt` when the lease ends, `server` when the service itself reads
// the source.
struct SourceLease {
#define BRX_SOURCELEASE_FIELDS(F)                                                                            \
    F(bool, mine) F(std::optional<QString>, holder) F(Timestamp, expiresAt) F(bool, server)
    BRX_FIELDS(BRX_SOURCELEASE_FIELDS)
};
BRX_RECORD(SourceLease)

} // namespace brx
