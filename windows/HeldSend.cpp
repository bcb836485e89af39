/*
 * Decides whether a just-sent item stays on show after the focus has left it.
 * heldSendAfterFocusMove() makes, keeps or drops the record at a focus move; heldLoop() tests that
 * record against the model and returns a copy of the item. Nothing is stored here, so the caller
 * keeps the record.
 */
#include "windows/HeldSend.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include <optional>

namespace brx::shell {

namespace {

bool previousItemView(const AppModel& model) {
    return coreState(model).prefs().previousItemViewChoice == true;
}

} // namespace

bool isSending(const AppModel& model, const QString& id) {
    const Loop* loop = findLoop(model, id);
    return loop && loop->status == Loop::Status::sending;
}

std::optional<Loop> heldLoop(const AppModel& model, const std::optional<HeldSend>& held) {
    if (!held || previousItemView(model) || coreState(model).focusedLoopID() != held->next)
        return std::nullopt;
    const Loop* loop = findLoop(model, held->id);
    if (!loop || loop->status != Loop::Status::sending)
        return std::nullopt;
    return *loop;
}

std::optional<HeldSend> heldSendAfterFocusMove(const AppModel& model, const std::optional<HeldSend>& held,
                                               const std::optional<QString>& from,
                                               const std::optional<QString>& to) {
    if (previousItemView(model))
        return std::nullopt;
    // Tested before the existing hold, so a newer send replaces it: with A held and B focused,
    // sending B and moving to C gives B held with C next.
    if (from && to != from && isSending(model, *from))
        return HeldSend{*from, to};
    if (held && held->next == to)
        return held;
    return std::nullopt;
}

} // namespace brx::shell
