#pragma once

#include <QString>
#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// ---- The everyday answers to a card (list/Answers.cpp): it is
// done, it is not for me. Bringing a card back now is `unsnoozeLoop`, a
// named loop change (list/LoopChanges.h).

// Marks the card `id` done: a follow-up stops waiting (and may offer to stop
// waiting on cards that start the same way), a hand-off is finished or its
// agent draft declined, any other card closes as "Marked done". Counts as
// starting the day when the plan is due. Nothing more for an unknown id.
void markDone(AppModel& model, const QString& id);
// Dismisses the card `id`; `reason` is the dismissal's code for the usage
// report (0 not for me, 1 not mine, 2 fewer from, 3 never from, 4 sweep).
// May learn to show fewer from the person behind the card, or offer to.
// Counts as starting the day when the plan is due.
void dismissLoop(AppModel& model, const QString& id, qint64 reason);

} // namespace brx::list
