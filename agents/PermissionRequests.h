#pragma once

// A coding agent's permission request that the user decides: its approval
// card, the notification that asks for it, and the decision sent back to the
// agent's hook on the same connection.

#include "agents/HookEvents.h"
#include "foundation/Clock.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "ui/Notifier.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The approval card of the request `input` from `agent`, under the id
// "agent:" + session + ":" + `uuid`: the tool ("a tool" when not named), the
// title and detail of its use, the project as why, and for Claude Code the
// rule to write when the user allows always.
Loop approvalCard(const HookInput& input, LoopSource agent, const QString& uuid, Timestamp now);

// True for an approval card whose agent ran "Bash" with a command the
// dangerous-command rules flag (an absent command reads as empty): such a
// request is allowed only at this computer, never from a notification, a
// Slack reply or the phone.
bool onlyAtMac(const Loop& card);

// "agent-approval-risky" (no Allow from the notification) for a command that
// is dangerous, sends a message, or matches a risky pattern; else
// "agent-approval".
QString approvalCategory(const Loop& card);

// The notification's words: in the simple look the item line and "Needs
// approval" in the project; else the agent " needs approval" and the project
// with the request's one-line headline (credentials masked), or the tool.
Notifier::Text approvalNotice(const Loop& card, bool simpleLook);

// The reply to the approval card `card` decided as `decision`: allowed, allowed
// with the card's always rule, or denied; nothing for any other answer and
// for no decision (the agent asks in its terminal then).
std::optional<QByteArray> approvalReply(const Loop& card, const std::optional<AgentDecision>& decision);

// Raises the card of the request, posts its notification and waits for the
// user's decision; gives the reply for the hook, or nothing.
QCoro::Task<std::optional<QByteArray>> askPermission(ModelPointer model, HookInput input, LoopSource agent,
                                                     CancelToken hungUp);

} // namespace brx::agents
