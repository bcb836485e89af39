#pragma once

// The client of the system's own service: a value that knows only the
// service's base address. It keeps no session and no other state; copies
// are interchangeable.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <optional>

namespace brx {

// Still missing: the service calls (sessions, account, identities and
// connections, credential vault, leases, send claims, the service's reading
// of Gmail, agent starts), each taking the caller's access token.
class BrenvixServer {
public:
    // Who may read one source scope now ("google:" plus an address,
    // "slack:" plus a workspace, "github", "linear", "granola", "holds"):
    // `mine` when this Mac holds it, `holder` the name of the Mac that does,
    // `expiresAt` when the lease ends, `server` when the service itself reads
    // the source.
    struct SourceLease {
#define BRX_BRENVIXSERVER_SOURCELEASE_FIELDS(F)                                                              \
    F(bool, mine) F(std::optional<QString>, holder) F(Timestamp, expiresAt) F(bool, server)
        BRX_FIELDS(BRX_BRENVIXSERVER_SOURCELEASE_FIELDS)
    };

    // The service's name for one claimed send: `send` the service's id of the
    // send, `attempt` this Mac's attempt id, `expiresIn` how many seconds the
    // claim is held, `op` the service's id of the operation.
    struct ClaimName {
#define BRX_BRENVIXSERVER_CLAIMNAME_FIELDS(F)                                                                \
    F(QString, send) F(QString, attempt) F(double, expiresIn) F(std::optional<QString>, op)
        BRX_FIELDS(BRX_BRENVIXSERVER_CLAIMNAME_FIELDS)
    };

    BrenvixServer() = default;
    explicit BrenvixServer(Url base) : base(std::move(base)) {}

    // The service's base address (an https address without a path).
    Url base;
};
BRX_RECORD(BrenvixServer::SourceLease)
BRX_RECORD(BrenvixServer::ClaimName)

} // namespace brx
