#pragma once

// The service's answer to a graph push.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

// `rejected`: how many facts the service refused; `now`: the service's time
// when it answered; `rejectedFacts`: the refused facts it names, with its
// reason; `staleFacts`: facts it refused because it keeps a newer version,
// with the `updatedAt` of the version it keeps.
struct GraphPushAnswer {
    struct Rejected {
        QString kind;
        QString id;
        QString reason;
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };
    struct Stale {
        QString kind;
        QString id;
        Timestamp kept;
        friend bool operator==(const Stale&, const Stale&) = default;
    };
    qint64 rejected = 0;
    std::optional<Timestamp> now;
    std::vector<Rejected> rejectedFacts;
    std::vector<Stale> staleFacts;
    friend bool operator==(const GraphPushAnswer&, const GraphPushAnswer&) = default;
};

} // namespace brx
