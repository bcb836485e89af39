#include "sending/SendLoop.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: the notice of the undone send ("Not sent: " and the name,
// "· draft kept"); the item goes back to open with its draft all the same.
void sending::undoSend(AppModel& model, const QString& id) {
    const Loop* found = model.findLoop(id);
    // Only a send still within its window is taken back; one under way
    // settles the item itself.
    if (!found || found->status != Loop::Status::sending || !found->sendAt)
        return;
    model.releaseLoopState(id);
}

} // namespace brx
