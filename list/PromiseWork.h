#pragma once

// How a coding agent's work on an item stands: running, written and ready,
// stopped on failing tests, or just started; with the line a row shows for
// it.

#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/records/CodingAgent.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

struct PromiseWork {
    enum class State { running, ready, stopped, started };
    State state = State::started;
    LoopSource source = LoopSource::claudeCode;
    Timestamp since;                   // running and started
    std::optional<CodingAgent> retry;  // stopped: the agent to retry with
};

struct PromiseWorkLine {
    QString text;
    PromiseWork work;
};

// The agent's work on `loop`, or none.
// Still missing: the coding-agent sessions that know it; no item has work yet.
std::optional<PromiseWorkLine> promiseWork(const AppModel& model, const Loop& loop);

} // namespace brx
