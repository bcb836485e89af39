#pragma once

// What the hook routes (agents/HookRoutes.cpp) hand the agents' hook events
// to, once a request has passed the route's method and token checks.

#include "foundation/Clock.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"

#include <QByteArray>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The body of a Claude Code or Codex hook request from `agent`, read as its
// hook event and handled: the bytes of the hook's reply, or nothing, which
// the route answers with an empty body (as it answers a body that holds no
// hook event: a broken hook never blocks the agent). `hungUp` is cancelled
// when the agent stops waiting (a Codex client that hangs up); a wait on the
// user then ends as the agent's withdrawal.
// With `answered`, the agent had its answer already (nothing, as when the
// user answers in its terminal: the event waited for the saved files): an
// ask leaves the session's card "Asked you in the terminal" instead of
// waiting, and a turn's end is not held for a next prompt.
QCoro::Task<std::optional<QByteArray>> answerHookEvent(ModelPointer model, QByteArray body, LoopSource agent,
                                                       CancelToken hungUp, bool answered = false);

// The body of a Cursor hook request, handled as the hook event it maps to;
// Cursor never gets that event's reply (the route answers for it).
QCoro::Task<> takeCursorEvent(ModelPointer model, QByteArray body, bool answered = false);

} // namespace brx::agents
