#pragma once

// Where the system's own service is reached.

#include "foundation/Url.h"

#include <QString>
#include <optional>

namespace brx {

// `base`: the service's base address, an https address (http only on this
// machine), a path in it kept. The state keeps the one configured at start;
// the service's client (service/BrenvixServer.h) is made from it for each
// call.
struct BrenvixServiceAddress {
    Url base;

    // The address `setting` names when it is a URL the client may send a
    // session to (https, or http on this machine); else the built-in address,
    // and the refusal is logged.
    static BrenvixServiceAddress configured(const std::optional<QString>& setting);
    // The service's own address, built in.
    static QString builtIn();
};

} // namespace brx
