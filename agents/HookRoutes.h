#pragma once

// The answer to every request that reaches the local HTTP server: the
// agents' hooks, the tool server and what is still to come, each on its own
// exact path (case counts, no trailing "/"). Every answer is
// "application/json".

#include "foundation/Clock.h"
#include "model/ModelParts.h"
#include "platform/LocalListener.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The local server's handler. Hook routes ("/hooks/claude", "/hooks/codex",
// "/hooks/cursor") answer 404 to anything but POST and 401 unless the
// "x-brenvix-token" header carries the hook token; the tool routes
// ("/mcp/claude", "/mcp/codex" and the chats' "/mcp/chat") are the tool
// server's, "/handoff" takes an agent's steps for the user
// (agents/HandoffRequest.h); any other path is 404, and every request 503
// once the model is gone.
QCoro::Task<HTTPResponse> handleLocalRequest(ModelPointer model, HTTPRequest request, CancelToken hungUp);

// The server's hang-up rule: only a Codex hook ends its handler when the
// client goes away.
bool cancelsOnHangUp(const HTTPRequest& request);

} // namespace brx::agents
