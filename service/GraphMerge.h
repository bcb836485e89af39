#pragma once

// How a card pulled from the service meets the card of the same id that this
// computer holds: laying one over the other field by field, and deciding
// which copy wins when the list is shared. All pure: they compute a card or a
// decision and change nothing in the app model.

#include "model/Loop.h"
#include "model/records/CardMerge.h"

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// The pulled card `pulled` laid over this computer's card `local` (same id):
// the pulled card, keeping what only this computer knows of it (the message
// text it read, the draft being written, the send in progress, the agent at
// work, the calendar booking, the recipients it worked out). The message
// text and the draft are kept only while both copies stand for the same
// message; with `checksSlackMessage` a different Slack message counts as a
// different message too, and clears the draft.
Loop combineCards(const Loop& pulled, const Loop& local, bool checksSlackMessage);

// The decision for two copies of one card that stand for the same message,
// on the computer that reads its source, when the local copy has no change
// the service lacks. `incoming` is the service's copy; `now` the model's
// exact time. A closing on either side stands unless the other reopened the
// card later; the later snooze into the future wins; a hold or a
// keep-waiting choice made here is sent again when the service's copy lacks
// it. Gives only `keep` or `take`.
CardMerge mergeSameCard(const Loop& incoming, const Loop& local, Timestamp now);

// Whether this computer is busy with the card, so that a pulled copy must
// leave it alone: it is being sent, its draft is being edited here, or its
// send was cut off.
bool cardBusyHere(const Loop& card, const std::optional<QString>& editingLoopID);

// The decision for a pulled card `pulled` meeting this computer's card
// `local` while the list is shared. `unpushed`: this computer changed the
// card and the service does not have that change yet; `readsHere`: this
// computer reads the card's source.
CardMerge mergePulledCard(const Loop& pulled, const Loop& local, bool unpushed, bool readsHere, Timestamp now);
// The same with the model's lease answer and exact time.
CardMerge mergePulledCard(const AppModel& model, const Loop& pulled, const Loop& local, bool unpushed);

// The device name in the facts the service itself writes.
inline constexpr char kServiceDevice[] = "brenvix-server";

// Takes the work log of the pulled card `pulled` into the card at `position`
// of the model's list (the card of the same id), before any other rule of
// that card. `key` is the card's fact key, `device` the fact's writer. A log
// the service sends with a run wins even over agent work of this computer;
// a log from another computer never touches a card this computer's agent
// works on, never drops a run the service announced, and never goes back
// to an older log. Writes only the card's `work` and `workFromServer`
// (refreshing the pill after each write) and, while the service held this
// computer's version of the card, the card's pushed digest, so the new log
// is not sent back. Gives whether the card changed.
bool applyCardWork(AppModel& model, const Loop& pulled, std::size_t position, const QString& key,
                   const QString& device);

} // namespace brx::service
