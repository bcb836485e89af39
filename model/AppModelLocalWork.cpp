/*
 * Tells whether a loop holds unfinished work of the user's own, so that takeIncomingLoop holds a
 * newer copy back instead of replacing the loop.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

bool AppModel::isWorkingOn(const Loop& loop) const {
    if (loop.status == Loop::Status::sending)
        return true;
    const std::optional<QString>& editing = core().editingLoopID();
    if (editing && *editing == loop.id)
        return true;
    // Draft edits left on a done loop no longer count.
    if (loop.status == Loop::Status::done)
        return false;
    return loop.draftEditedAt.has_value() || (loop.agentDraft && loop.agentDraft->editedAt.has_value()) ||
           loop.sendInterrupted.value_or(false);
}

} // namespace brx
