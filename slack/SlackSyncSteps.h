#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Slack (slack/SlackSyncSteps.cpp).
QCoro::Task<void> checkSlackLease(AppModel& model);
QCoro::Task<void> readSlackFollowUps(AppModel& model);

} // namespace brx::slack
