#pragma once

// What the settings an administrator manages do to the model: the forced
// values written into the settings, and the connections kept in the service
// account forgotten when the organisation forbids keeping them.

#include "foundation/Codec.h"

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {

// Writes into the settings the values an administrator has forced for
// the settings they manage (service/ApplyManagedSettings.cpp).
void applyManagedSettings(AppModel& model);

// The managed keys, in their order, that the model's lookup (model.list()
// .managed) gives as forced off.
TextList managedOffKeys(const AppModel& model);

// The user defaults' flag set once the connections kept in the service
// account were deleted because the organisation forbids keeping them.
inline constexpr char16_t kManagedForgotConnections[] = u"managedForgotConnections";

// When "KeepConnectionsInAccount" is forced off and the user is signed in to
// the service, deletes every connection kept in the service account, once:
// the flag above is set only when the service confirmed the deletion with a
// JSON answer. A failed deletion leaves the flag unset, so the next
// connection sync tries again. Awaited at the start of every connection sync.
QCoro::Task<void> forgetConnectionsIfManaged(AppModel& model);

} // namespace brx::shell
