/*
 * Splits facts into batches of bounded size and sends a batch, with at most one corrected second
 * send. The first answer sets the service's clock offset in the sync state, and sendGraphBatch
 * reads it back from there to restamp facts, so the clock must be noted before the offset is used.
 * Facts refused for their time, or stale only because of this computer's clock, go out again, and
 * both answers are merged into one result. The model can go away during a wait, so it is checked
 * after each answer before its state is touched.
 */
#include "service/GraphBatch.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// This computer's clock counts as ahead past this many seconds.
constexpr double kClockAheadBy = 300;
const QString kClockReason = QStringLiteral("clock");

// True when the answer counts more rejections than it names, so some rejected facts cannot be
// identified by key.
bool listsFewer(const GraphPushAnswer& answer) { return qint64(answer.rejectedFacts.size()) < answer.rejected; }

TextSet keysOf(const std::vector<GraphPushAnswer::Rejected>& rejected, bool clockOnly) {
    TextSet keys;
    for (const GraphPushAnswer::Rejected& r : rejected)
        if (!clockOnly || r.reason == kClockReason)
            keys.insert(service::factKey(r.kind, r.id));
    return keys;
}

} // namespace

// Fills one batch until the next fact would break a limit. Three bodies of 400000 bytes cost
// 400300 each: two make 800600, the third would reach 1200900, so it opens a second batch.
std::vector<std::vector<GraphFact>> service::graphBatches(std::vector<GraphFact> facts) {
    // What a fact costs besides its body.
    constexpr qint64 kPerFact = 300;
    std::vector<std::vector<GraphFact>> batches;
    std::vector<GraphFact> current;
    qint64 size = 0;
    for (GraphFact& f : facts) {
        // A body that cannot be encoded is costed at 300 and still joins a batch; the split itself
        // reports no error.
        const std::expected<QByteArray, EncodeError> body = service::canonicalJson(f.body);
        const qint64 cost = (body ? body->size() : 0) + kPerFact;
        // The check for an empty batch keeps an oversized first fact from pushing out a batch with
        // nothing in it.
        if (!current.empty() && (current.size() >= kGraphBatchFacts || size + cost > kGraphBatchBytes)) {
            batches.push_back(std::move(current));
            // A moved-from vector has no promised content, so it is cleared before it is filled
            // again.
            current.clear();
            size = 0;
        }
        current.push_back(std::move(f));
        size += cost;
    }
    if (!current.empty())
        batches.push_back(std::move(current));
    return batches;
}

// The offset is the service's time minus this computer's, so a clock running ahead gives a
// negative one: 1000 there and 1400 here make -400, which is below -300 and counts as ahead. An
// answer without a time keeps the offset learned before.
void service::noteServiceClock(AppModel& model, const GraphPushAnswer& answer) {
    if (!answer.now)
        return;
    const double offset = *answer.now - coreState(model).exactNow;
    syncState(model).graphClockOffset = offset;
    syncState(model).setMacClockAhead(offset < -kClockAheadBy);
}

QCoro::Task<BrenvixServer::Result<service::GraphBatchResult>>
service::sendGraphBatch(AppModel& model, std::vector<GraphFact> facts, BrenvixServer client, QString token) {
    using Result = BrenvixServer::Result<GraphBatchResult>;
    ModelPointer self(&model);
    HttpClient& http = service::serviceHttp(model);
    // The facts are copied into the first send because the restamping below needs them again.
    QCoro::Task<BrenvixServer::Result<GraphPushAnswer>> firstSend = client.pushGraph(http, facts, token);
    BrenvixServer::Result<GraphPushAnswer> first = co_await std::move(firstSend);
    if (!first)
        co_return Result(std::unexpected(std::move(first.error())));
    if (!self)
        co_return Result(std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, QStringLiteral("the app model is gone")})));
    service::noteServiceClock(*self, *first);

    const TextSet rejectedKeys = keysOf(first->rejectedFacts, false);
    const TextSet clockKeys = keysOf(first->rejectedFacts, true);
    const std::optional<double> offset = syncState(*self).graphClockOffset;
    const GraphBatchResult asAnswered{first->rejected, clockKeys, rejectedKeys, listsFewer(*first)};
    // The offset may stem from an earlier answer, so this answer's own time is asked for as well:
    // it is the cap for the new stamps.
    if (!first->now || !offset)
        co_return Result(asAnswered);

    std::vector<std::pair<QString, Timestamp>> stale;
    for (const GraphPushAnswer::Stale& s : first->staleFacts)
        stale.emplace_back(service::factKey(s.kind, s.id), s.kept);
    TextMap<Timestamp> kept;
    service::laterDateWins(stale, kept);

    std::vector<GraphFact> again;
    for (const GraphFact& f : facts) {
        GraphFact restamped = f;
        // With an offset of -400 and a service time of 1010, a stamp of 1400 becomes 1000, and one
        // of 1500 would become 1100 and is capped to 1010.
        restamped.updatedAt = std::min(f.updatedAt + *offset, *first->now);
        const QString key = service::factKey(f);
        const auto keptAt = kept.find(key);
        // A clock rejection goes again whatever the service keeps. A stale fact must be strictly
        // later: restamped to 1000 it goes against a kept 990, but not against a kept 1000.
        if (clockKeys.contains(key) || (keptAt != kept.end() && restamped.updatedAt > keptAt->second))
            again.push_back(std::move(restamped));
    }
    if (again.empty())
        co_return Result(asAnswered);

    QCoro::Task<BrenvixServer::Result<GraphPushAnswer>> secondSend = client.pushGraph(http, std::move(again), token);
    BrenvixServer::Result<GraphPushAnswer> second = co_await std::move(secondSend);
    // A failed second request fails the whole call, and what the first answer said about the batch
    // is not returned.
    if (!second)
        co_return Result(std::unexpected(std::move(second.error())));
    if (!self)
        co_return Result(std::unexpected(RequestError(HttpError{HttpError::Kind::cancelled, QStringLiteral("the app model is gone")})));
    service::noteServiceClock(*self, *second);

    // Counted from the list rather than from clockKeys, where a key listed twice would count once.
    const qint64 clockRejections =
        std::count_if(first->rejectedFacts.begin(), first->rejectedFacts.end(),
                      [](const GraphPushAnswer::Rejected& r) { return r.reason == kClockReason; });
    GraphBatchResult result;
    // Clock rejections were sent again and are judged by the second answer, so they leave the
    // first count: 5 rejected, 2 of them for the clock, then 1 in the second answer make 4.
    result.rejected = first->rejected - clockRejections + second->rejected;
    result.clockRejected = keysOf(second->rejectedFacts, true);
    // For the same reason a key refused for the clock stays out here, and comes back only if the
    // second answer lists it.
    for (const QString& key : rejectedKeys)
        if (!clockKeys.contains(key))
            result.rejectedKeys.insert(key);
    const TextSet secondKeys = keysOf(second->rejectedFacts, false);
    result.rejectedKeys.insert(secondKeys.begin(), secondKeys.end());
    result.unlisted = listsFewer(*first) || listsFewer(*second);
    co_return Result(std::move(result));
}

} // namespace brx
