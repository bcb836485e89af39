#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// Agent starts asked for from the phone (service/AgentStartsTick.cpp),
// every 60 s with a service session.
void agentStartsTick(AppModel& model);
QCoro::Task<> takeAgentStarts(AppModel& model);

} // namespace brx::service
