#pragma once

// Taking entries of the history back: removing what an undone action logged,
// and putting back an item that was brought back.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/Toast.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// Removes the entries with these ids from the history and saves it (also
// when none had one of them); nothing for an empty list
// (data/HistoryUndo.cpp).
void forgetActivity(AppModel& model, const TextList& ids);
// Puts the item back as it was before it was brought back: its closed copy
// takes its place, closed now (nothing when the item is no longer listed),
// or every card of its id goes when there was none; the focus leaves it; the
// interactions that bringing it back removed come back, each once.
void undoBringBack(AppModel& model, const BroughtBack& back);

// ---- Bringing an item back from its history entry.

// "Bring back" is offered for the entry: it holds a copy of its item, its
// kind took the item off the list (done, stopped waiting, snoozed,
// dismissed, closed on its own), and the item is not listed open now (it is
// missing, done, or snoozed past now). Never for a group entry.
bool canBringBack(const AppModel& model, const Activity& entry);
// The entry's item is in the list now: listed, not done and not snoozed
// past now.
bool isOnList(const AppModel& model, const Activity& entry);
// Brings the entry's item back when that is offered: a snoozed one is
// unsnoozed in place (its undo snoozes it again); a done one is reopened in
// place and one no longer listed is appended reopened, both forgetting the
// interactions of the item closed from 60 seconds before the closing on, so
// that the toast's undo can give them back. Reports "undone" and focuses
// the item.
void bringBack(AppModel& model, const Activity& entry);
// Reopens the record at `now`: open, its closing and snooze cleared (and a
// promise's writing), brought back and reopened at `now`; closed by an
// automation or let go after quiet weeks, it waits anyway.
void reopenBroughtBack(Loop& loop, Timestamp now);
// The entry's conversation can be opened: it has a Gmail reference, or a
// Slack one while a Slack user token is stored.
bool canOpenOriginal(const AppModel& model, const Activity& entry);
// "Remove the rule" is offered: the entry has an allowed rule not yet
// removed.
bool canRemoveRule(const Activity& entry);

} // namespace brx::data
