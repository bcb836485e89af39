#pragma once

// Taking a Google account off this computer (day/RemoveGoogle.cpp): it lives
// above the calendar holds and the invitations it takes off with the account.

#include <QString>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::google {

// Takes the Google account `address` off this computer: its tokens, and all
// the model read for it; the Brenvix service is asked to forget what was
// pushed for it. With `revoke` (the user removed it here) the access
// at Google is revoked, the other computers are told and the service stops
// reading the mailbox.
QCoro::Task<void> removeGoogleAccount(AppModel& model, QString address, bool revoke);
// Drops the model's data of the Google account `address`.
void forgetGoogleAccount(AppModel& model, const QString& address);
// Asks the service to stop reading the mailbox `address`; nothing when this
// computer is not signed in to the service.
QCoro::Task<void> stopServerReading(AppModel& model, QString address);
// The cards of the account `address`, in list order.
std::vector<Loop> accountLoops(const AppModel& model, const QString& address);
bool loopBelongsToAccount(const AppModel& model, const Loop& loop, const QString& address);
// The confirmation text shown before the account `address` is removed.
QString accountRemovalNote(const AppModel& model, const QString& address);

} // namespace brx::google
