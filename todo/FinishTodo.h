#pragma once

// One to-do row stands for its task: the card that leads it and the cards
// whose `sameAs` names that card. Ticking the row off or dismissing it
// closes them all, and the toast's undo brings them all back.

#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The open, real cards of `loops` other than `id` whose `sameAs` is `id`,
// oldest received first.
std::vector<Loop> todoAlso(const QString& id, const std::vector<Loop>& loops);

// Ticks the to-do `id` off (`done`) or dismisses it as not for the user,
// closing its same-task cards with it. Nothing for an unknown id or a card
// already closed.
void finishTodo(AppModel& model, const QString& id, bool done);

} // namespace brx::list
