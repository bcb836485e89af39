#pragma once

// One batch of a graph push, and the service's clock learned from its
// answers.

#include "foundation/Codec.h"
#include "model/records/GraphFact.h"
#include "model/records/GraphPushAnswer.h"
#include "service/BrenvixServer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// What the service made of a batch: how many facts it rejected, the fact
// keys it rejected for their time stamps in the last answer read, the keys
// of every rejection it listed, and whether an answer counted more
// rejections than it listed.
struct GraphBatchResult {
    qint64 rejected = 0;
    TextSet clockRejected;
    TextSet rejectedKeys;
    bool unlisted = false;
    friend bool operator==(const GraphBatchResult&, const GraphBatchResult&) = default;
};

// The most facts, and the most bytes (each fact's canonical body plus 300),
// one push carries.
inline constexpr std::size_t kGraphBatchFacts = 500;
inline constexpr qint64 kGraphBatchBytes = 1000000;
// The facts split into batches, in order; a fact larger than a whole batch
// goes alone.
std::vector<std::vector<GraphFact>> graphBatches(std::vector<GraphFact> facts);

// Takes the service's time from an answer that carries one: the offset from
// this computer's clock, and whether this computer runs more than five
// minutes ahead.
void noteServiceClock(AppModel& model, const GraphPushAnswer& answer);

// Sends one batch. Facts the service rejected for their time ("clock"), and
// stale facts whose time moved by the service's offset (never past the
// service's now) is later than the version it keeps, are sent once more,
// restamped, in the same call. A failed request fails the call.
QCoro::Task<BrenvixServer::Result<GraphBatchResult>> sendGraphBatch(AppModel& model, std::vector<GraphFact> facts,
                                                                    BrenvixServer client, QString token);

} // namespace brx::service
