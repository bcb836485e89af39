#pragma once

// Checking that an undo put the cards back exactly as they were.

#include "day/UndoLast.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <vector>

namespace brx::test {

// The model's cards with `reopenedAt` cleared: undoing a close stamps it, and
// everything else must come back as it was.
inline std::vector<Loop> cardsAsStored(const AppModel& model) {
    std::vector<Loop> cards = coreState(model).loops();
    for (Loop& card : cards)
        card.reopenedAt.reset();
    return cards;
}

// Undoes the toast shown and tells whether every card is back as `before`.
inline bool undoPutsBack(AppModel& model, const std::vector<Loop>& before) {
    sending::undoLast(model);
    return cardsAsStored(model) == before;
}

} // namespace brx::test
