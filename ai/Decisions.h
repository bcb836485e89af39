#pragma once

#include "ai/DecisionsClient.h"
#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::ai {

// The client for structured judgements: the user's own OpenAI key first,
// else the system's own service under the hosted-AI session; none without
// the user's agreement to share data.
std::optional<DecisionsClient> decisionsClient(const AppModel& model);
// Asks the questions about `input` unless AI requests are paused; nothing
// when paused, without a client or when the request fails (a failure that
// means the service is out (Triage::isServiceUnavailable) starts the
// sorting pause). Never fails.
QCoro::Task<std::optional<DecisionsClient::Outcome>>
askDecisions(AppModel& model, QString input, std::vector<DecisionsClient::Question> questions);

} // namespace brx::ai
