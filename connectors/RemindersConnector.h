#pragma once

// The reminders connector: once the user connects the desktop's task lists,
// the tasks not done and due by the end of today are read at most every five
// minutes and kept as list items ("reminders:" and the task's id); marking
// such an item done completes the task, bringing it back reopens it, and
// disconnecting closes the open items.

#include "foundation/Timestamp.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class RemindersStore;
} // namespace brx

namespace brx::connectors {

// The store the connector reads: the model's, made at first use.
std::shared_ptr<RemindersStore> remindersStore(AppModel& model);

// Brings `remindersConnected` up to date: the preference is on and the
// store answers.
QCoro::Task<> refreshRemindersConnected(AppModel& model);
// One read of the store, at most every 300 seconds (timed before the read,
// so a failed read waits too), while connected.
QCoro::Task<> readReminders(AppModel& model);
// Completes the task of the item `item` (or reopens it); true when the store
// saved it. A task that is gone gives false without a problem.
QCoro::Task<bool> setReminderCompleted(AppModel& model, QString item, bool reopen);
// The settings' connect action: agrees to data sharing, connects when the
// store answers, then reads at once.
QCoro::Task<> connectReminders(AppModel& model);
// The settings' disconnect action: the preference off, and every item of the
// connector not done yet closed as "Reminders disconnected".
void disconnectReminders(AppModel& model);

} // namespace brx::connectors
