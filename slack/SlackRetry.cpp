#include "slack/SlackRetry.h"

#include "ai/AIPause.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "slack/SlackConnection.h"

#include <QPointer>
#include <cmath>
#include <iterator>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace {

constexpr std::size_t kMostQueued = 50;
constexpr double kFirstRetryDelay = 60;        // seconds
constexpr double kTooOld = 2 * Timestamp::kDaySeconds;
constexpr qint64 kMostAttempts = 5;

// The AI has answered since its last pause began, and no pause holds now.
bool aiIsBack(const AppModel& model) {
    const SyncState& sync = syncState(model);
    if (ai::isStillPaused(model, sync.modelPausedUntil))
        return false;
    return sync.modelAnsweredAt && (!sync.modelPausedAt || *sync.modelAnsweredAt > *sync.modelPausedAt);
}

// A time stamp that is no number counts as the epoch: far too old.
bool isTooOld(const SlackRetry& entry, Timestamp now) {
    return now.unixSeconds() - slackTimeValue(entry.event.ts) >= kTooOld;
}

// Once a pause is over, nothing but a judgment stamps the AI's answer: with
// a quiet inbox the waiting events would run out their two days unjudged.
// So while no pause holds and the AI has not answered since, the oldest due
// waiting event goes as the probe, one a pass.
std::optional<std::size_t> aiProbe(const AppModel& model, const std::vector<SlackRetry>& queue) {
    if (ai::isStillPaused(model, syncState(model).modelPausedUntil)) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    std::optional<std::size_t> oldest;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const SlackRetry& entry = queue[i];
        if (entry.attempts != 0 || entry.after > now || isTooOld(entry, now))
            continue;
        if (!oldest || slackTimeValue(entry.event.ts) < slackTimeValue(queue[*oldest].event.ts))
            oldest = i;
    }
    return oldest;
}

} // namespace

void slack::queueSlackRetry(AppModel& model, const SlackMessageEvent& event, const SlackHandling& handling) {
    std::vector<SlackRetry>& queue = sourcesState(model).slackToRetry;
    switch (handling.kind) {
    case SlackHandling::Case::done:
        return;
    case SlackHandling::Case::later:
        queue.push_back(SlackRetry{event, 0, handling.at});
        break;
    case SlackHandling::Case::retry:
        queue.push_back(SlackRetry{event, 1, coreState(model).exactNow + kFirstRetryDelay});
        break;
    }
    if (queue.size() > kMostQueued)
        queue.erase(queue.begin(), queue.end() - std::ptrdiff_t(kMostQueued));
}

QCoro::Task<void> slack::retrySlackMessages(AppModel& model, SlackRetryHandler hand) {
    ModelPointer self(&model);
    const bool back = aiIsBack(model);
    std::vector<SlackRetry> taken = std::exchange(sourcesState(model).slackToRetry, {});
    const std::optional<std::size_t> probe = back ? std::nullopt : aiProbe(model, taken);
    std::vector<SlackRetry> kept;
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const SlackRetry& entry = taken[i];
        const Timestamp now = coreState(model).exactNow;
        if (isTooOld(entry, now))
            continue;
        if (entry.after > now || (entry.attempts == 0 && !back && i != probe)) {
            kept.push_back(entry);
            continue;
        }
        // The handling is started apart from its wait: no temporary of the
        // call lives inside the co_await.
        QCoro::Task<SlackHandling> handling = hand ? hand(model, entry.event) : handleSlackEvent(model, entry.event);
        const SlackHandling answer = co_await std::move(handling);
        if (!self)
            co_return;
        switch (answer.kind) {
        case SlackHandling::Case::retry:
            if (entry.attempts <= kMostAttempts)
                kept.push_back(SlackRetry{entry.event, entry.attempts + 1,
                                          now + kFirstRetryDelay * std::exp2(double(entry.attempts))});
            break;
        case SlackHandling::Case::later:
            kept.push_back(SlackRetry{entry.event, 0, answer.at});
            break;
        case SlackHandling::Case::done:
            break;
        }
    }
    std::vector<SlackRetry>& queue = sourcesState(model).slackToRetry;
    kept.insert(kept.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue = std::move(kept);
}

} // namespace brx
