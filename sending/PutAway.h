#pragma once

// Taking cards off the list without answering them (sending/PutAway.cpp):
// putting one away the way its kind calls for, "Not mine" on a promise from
// a meeting, and dismissing every card the whole-list actions count.

#include "model/Loop.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Puts the open card `id` away by its kind: a follow-up or a wait is marked
// done (it stops waiting), a hand-off is removed or its agent's message
// discarded, a reply, review, promise, recap or reminder is dismissed as not
// for the user. Approvals, questions, cards no longer open and unknown ids
// are left alone.
void putAway(AppModel& model, const QString& id);

// True for an open promise the user owes that was found in a meeting and
// stands for a request (no "nonotes:", "update:", "circleback:", "quiet:",
// "candidate:" or "health:" card).
bool isMeetingPromise(const Loop& loop);

// "Not mine" on a meeting promise: closes it as "Not yours" with an undoable
// toast ("Not mine", with the person's first name when there is one) and
// records the dismissal. Any other card, or an unknown id, changes nothing.
// Counts as starting the day when the plan is due.
void notMine(AppModel& model, const QString& id);

// The cards the whole-list actions work on: the needs-you list, then the
// team inboxes' cards, then the follow-ups, without approvals and questions.
// A card that more than one of these lists holds is counted once, where it
// first comes.
std::vector<Loop> cardsToSetAside(AppModel& model);
// How many cards cardsToSetAside holds.
qint64 setAsideCount(AppModel& model);

// Dismisses every card of cardsToSetAside at once: each closes "Dismissed"
// without a toast of its own, then one toast ("Not for me: N things") whose
// undo brings them all back, and one history entry. Nothing when there is
// nothing to set aside. Counts as starting the day when the plan is due.
void dismissEverything(AppModel& model);

} // namespace brx::sending
