#pragma once

// Changes to the service account that must not fail silently: forgetting the
// credentials the account keeps (when the user stops keeping connections in
// it) and signing out the account's other computers. A change the service did not
// take stays pending (kept in the user defaults), the user is told, and the
// sync cycle tries it again until the service takes it.

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

enum class PendingAccountChange { eraseVault, signOutOthers };

bool isPending(const AppModel& model, PendingAccountChange change);

// Asks the service to forget every credential kept in the account; pending
// until it did. True when the service took it.
QCoro::Task<bool> eraseAccountVault(AppModel& model);

// Sends the changes still pending (the sync cycle's step); each one that
// fails again stays pending and is told again.
QCoro::Task<void> retryPendingAccountChanges(AppModel& model);

// What the user reads while a change is pending.
QString pendingChangeText(PendingAccountChange change);
// What the user reads when a change went out and no answer came back.
QString unansweredChangeText(PendingAccountChange change);

// Marks `change` pending or done, silently.
void setPending(AppModel& model, PendingAccountChange change, bool pending);
// The service did not take `change` (`error`): it stays pending and the user
// is told; when no answer came, that it may have been done already.
void changeFailed(AppModel& model, PendingAccountChange change, const RequestError& error);

} // namespace brx::service
