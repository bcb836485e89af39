#pragma once

#include "model/records/Learned.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// ---- The everyday answers to a card (triage/Answers.cpp): it is
// done, it is not for me. Bringing a card back now is `unsnoozeLoop`, a
// named loop change (model/ModelLoopChanges.h).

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

// ---- What the answers share with the other card actions.

// The first name the notices after an action show for the card's person:
// none for a card without a person and for "health:" cards; else the first
// name of the person's display name (from the known names, else the card's
// counterpart), none when that comes out empty.
std::optional<QString> personFirstName(const Loop& loop, const AppModel& model);
// True for a promise card whose dismissing step is "Not mine": not a promise
// made to the user, not one of the cards that stand for no request, and not
// made in a meeting.
bool offersNotMine(const Loop& loop);
// The first words of a dismissal's toast, by kind: "Not for me" for replies
// and reviews, "Not mine" for a promise that offers it, "Skipped" for
// recaps, else "Dismissed".
QString dismissWord(const Loop& loop);
// Notes a lesson about `person` in the settings: drops the earlier lessons
// about them and those older than 14 days, then appends this one (the
// settings hooks run; nothing is saved).
void noteLearned(AppModel& model, const QString& person, const QString& name, Learned::Kind kind);
// Declines the message a coding agent proposed on the card (the day's plan
// starts when due): a card that is only the draft closes as "Not sent";
// any other card (a promise, a card an agent runs for, a hand-off step's
// message) loses only the draft, with "Draft discarded" and its Undo.
// Nothing for an unknown card, one that is not open or has no agent draft.
void declineAgentDraft(AppModel& model, const QString& id);
// Puts the history entry `entry` on the toast shown now as the one entry its
// undo takes back; nothing without an entry or a toast.
void logOnShownToast(AppModel& model, const std::optional<QString>& entry);

} // namespace brx::list
