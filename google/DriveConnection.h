#pragma once

// Turning Google Drive on again and off for one connected account, as the
// settings offer it.

#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Connects Google Drive again for the connected account `address` (any
// letter case): a browser sign-in asking for the Drive metadata scope, whose
// tokens go to the connected account that actually signed in; that account's
// Drive-off entries and pause go, and Drive's cached context is dropped.
// Nothing happens for an address that is not connected. Never fails: what
// went wrong is recorded as Drive's problem.
QCoro::Task<void> reconnectDrive(AppModel& model, QString address);
// Turns Drive off for `address`: kept in the settings across launches, out of
// every search at once; the Drive files shown so far are dropped. The grant
// at Google and the tokens stay as they are.
void turnOffDrive(AppModel& model, const QString& address);

} // namespace brx::google
