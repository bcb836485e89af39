#pragma once

// What the user's actions on our notifications do
// (shell/AppModelNotificationAnswers.cpp). `id` is the notification's
// identifier.

#include <QString>
#include <QtGlobal>

namespace brx {
class AgentDecision;
class AppModel;
class NotificationDelegate;
} // namespace brx

namespace brx::shell {

void openFromNotification(AppModel& model, const QString& id);
// A one-time allow, or an allow from now on, of a shell command that may do
// harm (deletes, pushes, sends messages, reaches the network) is not taken
// from a notification: the card opens so the user decides there.
void agentDecisionFromNotification(AppModel& model, const QString& id, const AgentDecision& decision);
void agentChoiceFromNotification(AppModel& model, const QString& id, qsizetype index);
// Routes the notification service's reports to the three answers above:
// only from the service's own bus name and for notifications we posted. Made
// on first use and kept by the model (notificationDelegate).
NotificationDelegate& notificationAnswers(AppModel& model);

} // namespace brx::shell
