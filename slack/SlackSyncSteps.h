#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Slack (slack/SlackSyncSteps.cpp); the lease check is slack/SlackLease.h.
QCoro::Task<void> readSlackFollowUps(AppModel& model);

} // namespace brx::slack
