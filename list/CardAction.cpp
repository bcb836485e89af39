#include "list/CardAction.h"

#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "sending/PutAway.h"
#include "sending/PutOff.h"

namespace brx::list {

std::optional<CardAction> listKey(AppModel& model, const ListKey& key, const Loop& loop) {
    if (model.core().editingLoopID() || pageIsOpen(model) || model.list().typingInList())
        return std::nullopt;
    if (loop.status != Loop::Status::open)
        return std::nullopt;
    switch (key.kind) {
    case ListKey::Kind::edit: return loop.draft ? std::optional(CardAction::edit) : std::nullopt;
    case ListKey::Kind::later: return CardAction::later;
    case ListKey::Kind::done: return CardAction::done;
    case ListKey::Kind::putAway: return CardAction::putAway;
    default: return std::nullopt;
    }
}

void performCardAction(AppModel& model, CardAction action, const Loop& loop) {
    switch (action) {
    case CardAction::edit:
        model.core().setEditingLoopID(loop.id);
        break;
    case CardAction::done:
        model.closeLoop(loop.id, QStringLiteral("Done"), true, true);
        break;
    case CardAction::putAway:
        sending::putAway(model, loop.id);
        break;
    case CardAction::later:
        sending::snoozeLoop(model, loop.id, model.core().exactNow + 3600);
        break;
    }
}

} // namespace brx::list
