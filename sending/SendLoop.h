#pragma once

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Sends what the item `id` has ready: refuses with a notice when it can't go
// from this computer now (an account not connected here, a placeholder left in the
// text, a customer note not ready), does nothing when there is nothing to
// send, and otherwise queues it with the undo window. Only open items are
// sent.
void sendLoop(AppModel& model, const QString& id);
// Puts the item `id` into the sending state: it goes once the undo window
// (kSendUndoSeconds) has passed, unless taken back with undoSend.
void queueSend(AppModel& model, const QString& id);
// Takes a queued send back within its window: the item returns to open with
// its draft (sending/UndoSend.cpp). Answers whether it stopped the send:
// once the request has started (or the item is not being sent) it refuses.
bool undoSend(AppModel& model, const QString& id);
// The notice of a send taken back: "Not posted in #channel · draft kept" for
// a post to a Slack channel, else "Not sent: <first name> · draft kept" (or
// "Not sent · draft kept" without a name) (sending/UndoSend.cpp).
QString notSentText(const AppModel& model, const Loop& card);

} // namespace brx::sending
