#pragma once

// Promises the user writes in their own Slack messages, kept as promise
// cards.

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Finds the promises the user wrote in the message and keeps each as a
// "promise:slack:" card.
QCoro::Task<void> notePromisesWrittenInSlack(AppModel& model, SlackMessageEvent event);

} // namespace brx::triage
