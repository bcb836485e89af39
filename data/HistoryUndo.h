#pragma once

// Taking entries of the history back: removing what an undone action logged,
// and putting back an item that was brought back.

#include "foundation/Codec.h"
#include "model/Toast.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// Removes the entries with these ids from the history and saves it; nothing
// for an empty list or when no entry has one of the ids (data/HistoryUndo.cpp).
void forgetActivity(AppModel& model, const TextList& ids);
// Puts the item back as it was before it was brought back: its closed copy
// returns, closed now, or the card goes when there was none; the focus leaves
// it; the interactions that bringing it back removed come back.
void undoBringBack(AppModel& model, const BroughtBack& back);

} // namespace brx::data
