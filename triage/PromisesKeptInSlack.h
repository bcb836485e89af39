#pragma once

// The user's open promises that a message they wrote in Slack keeps.

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Settles the open promises the user's message keeps.
QCoro::Task<void> checkPromisesKeptInSlack(AppModel& model, SlackMessageEvent event);

} // namespace brx::triage
