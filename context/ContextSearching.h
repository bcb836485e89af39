#pragma once

// One search of the user's context as agents ask it: the index and the live
// sources at once under a deadline, narrowed to a person or a company when
// one is named. While context search is allowed, a source that asks to be
// connected again leaves a notice, and results only a live source gave are
// remembered so that a later read of them finds them.

#include "context/ContextFederation.h"
#include "context/ContextRecords.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>

namespace brx {

class AppModel;

struct ContextSearchRequest {
    // Passed on as given, not trimmed.
    QString query;
    std::optional<QString> person;
    std::optional<QString> company;
    std::set<ContextItem::Source> sources;
    std::optional<Timestamp> after;
    std::optional<Timestamp> before;
    // Kept within 1 to 25 by the federated search.
    int limit = 10;
    friend bool operator==(const ContextSearchRequest&, const ContextSearchRequest&) = default;
};

namespace context {

// The deadline the agents' search waits for its sources, in seconds.
inline constexpr double kAgentSearchSeconds = 4;

// Never fails: sources that fail, time out or need reconnecting are named in
// the outcome. A name that stands for several people or companies gives
// only the candidates, and asks no source.
QCoro::Task<ContextSearchOutcome> searchContext(AppModel& model, ContextSearchRequest request, double deadlineSeconds);

} // namespace context
} // namespace brx
