#pragma once

// Slack message events whose handling is to be tried again: the answer of
// the handling, the queue it feeds (of model/records/SlackRetry.h) and the
// pass that works the queue.

#include "foundation/Timestamp.h"
#include "model/records/SlackMessageEvent.h"
#include "model/records/SlackRetry.h"

#include <QCoro/QCoroTask>
#include <functional>

namespace brx {

class AppModel;

// What handling one Slack message event came to: `later` (handle it again
// from `at` on), `done` (handled or dropped) or `retry` (a passing failure).
struct SlackHandling {
    enum class Case { later, done, retry };
    Case kind = Case::done;
    // `later` only; the epoch for the other cases.
    Timestamp at;

    static SlackHandling later(Timestamp at) { return {Case::later, at}; }
    static SlackHandling done() { return {Case::done, {}}; }
    static SlackHandling retry() { return {Case::retry, {}}; }
    friend bool operator==(const SlackHandling&, const SlackHandling&) = default;
};

namespace slack {

// What handles one event again: handleSlackEvent, unless a test says
// otherwise.
using SlackRetryHandler = std::function<QCoro::Task<SlackHandling>(AppModel&, SlackMessageEvent)>;

// Acts on the handling of a live event: `later` queues it with attempts 0
// until that time, `retry` with attempts 1 a minute from now, `done`
// queues nothing. The queue keeps its newest 50 entries.
void queueSlackRetry(AppModel& model, const SlackMessageEvent& event, const SlackHandling& handling);

// One pass over `slackToRetry` (once per sync cycle). The queue is taken
// whole before the first wait; events two days old or older go; an entry
// whose time has not come, or that waits for the AI while the AI has not
// answered since its last pause, stays as it is (but for one probe: once
// no pause holds, the oldest due waiting event is handled, so that a quiet
// inbox cannot keep the AI's answer from ever coming); the others are handled
// again: `retry` backs off 60 · 2^attempts seconds (dropped once attempts
// is above 5), `later` waits again with attempts 0, `done` drops it. The
// kept entries go back in front of those queued meanwhile.
QCoro::Task<void> retrySlackMessages(AppModel& model, SlackRetryHandler hand = {});

} // namespace slack

} // namespace brx
