#pragma once

// Letting go of what an agent waits on as its card closes
// (agents/AppModelAgentWaits.cpp).

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Lets go of the agent session waiting as "agent-wait:<sessionId>", with no
// decision.
void resolveAgentWait(AppModel& model, const QString& sessionId);
// Marks the agent's question relayed to Slack under `id` settled by `text`;
// nothing when it is unknown or settled already.
void settleAgentRelay(AppModel& model, const QString& id, const QString& text);
// The card `id`, relayed to the phone, closed with `text`: its ask is
// forgotten and the service is told, with whether the phone's answer closed
// it. Nothing for an ask the service has not accepted yet.
void phoneAskSettled(AppModel& model, const QString& id, const QString& text);

} // namespace brx::agents
