#pragma once

// The actions a list key stands for on a card, and carrying them out.
//
// Still missing: the item panel's full key table (answer keys, starting a
// coding agent, reply-all, moving to Linear) and the actions of the card
// views. Until they exist only edit, Later, Done and put away have actions.

#include "model/records/ListKey.h"
#include "model/Loop.h"

#include <optional>

namespace brx {
class AppModel;
}

namespace brx {

enum class CardAction { edit, later, done, putAway };

namespace list {

// The card action `key` stands for on `loop`; none while a card is being
// edited, while a page covers the list, while the user types in the list,
// or when the key has no action for the item (only an open item has any;
// edit only one with a draft).
std::optional<CardAction> listKey(AppModel& model, const ListKey& key, const Loop& loop);

// Carries `action` out on `loop`: edit opens its draft, Done closes it with
// an undo, put away closes it quietly with an undo; Later is the Later
// picker's, which the item view opens.
void performCardAction(AppModel& model, CardAction action, const Loop& loop);

} // namespace list
} // namespace brx
