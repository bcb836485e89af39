#pragma once

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Sends what the item `id` has ready: refuses with a notice when it can't go
// from this Mac now (an account not connected here, a placeholder left in the
// text, a customer note not ready), does nothing when there is nothing to
// send, and otherwise queues it with the undo window. Only open items are
// sent.
void sendLoop(AppModel& model, const QString& id);
// Puts the item `id` into the sending state: it goes once the undo window
// (kSendUndoSeconds) has passed, unless taken back with undoSend.
void queueSend(AppModel& model, const QString& id);
// Takes a queued send back within its window: the item returns to open with
// its draft (sending/UndoSend.cpp).
void undoSend(AppModel& model, const QString& id);
// Why the item can't be sent from this Mac (its Google account is not
// connected here); none when it can (sending/SendRefusal.cpp).
std::optional<QString> sendRefusal(const AppModel& model, const Loop& item);
// Whether this Mac may send the item through the service
// (sending/StandIns.cpp).
bool mayServerSend(const AppModel& model, const Loop& item);

} // namespace brx::sending
