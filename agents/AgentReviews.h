#pragma once

// A coding agent asks the user to review or decide something
// ("request_review"): one question card with the agent's choices, one
// notification, and a wait of up to 50 seconds per call. The agent calls
// again with the same id to keep waiting; when it stops calling, the card
// closes by itself.

#include "agents/AgentReviewRequest.h"
#include "agents/ToolServer.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// The id of the review's card: "agent:review-", the agent's raw value, ":"
// and the trimmed review id.
QString reviewCardID(LoopSource agent, const QString& reviewID);

// What the agent is told of a stored answer: the user's words, or that the
// user set the review aside.
QString reviewAnswerText(const QString& answer, const QString& reviewID);

// One call of the tool: checked, the card made or brought up to date, the
// banner posted once, then up to the model's review wait for the answer.
QCoro::Task<ToolReply> requestReview(ModelPointer model, AgentReviewRequest request, LoopSource agent);

} // namespace brx::agents
