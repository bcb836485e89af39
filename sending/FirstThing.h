#pragma once

// Tomorrow's first thing: the stored choice while its day is still ahead,
// the suggestion made when none is stored, the cards it may be picked from,
// and storing the choice and its note. The choice on its own day is
// firstThingLoop (model/records/FirstThing.h).

#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// ---- Reading (sending/FirstThingLoop.cpp).

// The stored first thing's card while its day is still ahead: the card of
// that id among all cards when it is not done (a snoozed one counts); none
// otherwise.
std::optional<Loop> storedFirstThingLoop(const AppModel& model);
// The suggestion for tomorrow's first thing: none while storedFirstThingLoop
// gives a card; else, among the cards leaving for tomorrow, the promise due
// soonest before the end of tomorrow morning's date (overdue ones included;
// the earlier card on equal dates). None when tomorrow morning cannot be
// formed.
std::optional<Loop> suggestedFirstThing(AppModel& model);
// Tomorrow's first thing as offered now: storedFirstThingLoop, and once the
// work day is over the suggestion when nothing is stored.
std::optional<Loop> tomorrowsFirstThing(AppModel& model);
// The cards tomorrow's first thing may be picked from: the needs-you list,
// then the snoozed cards back by tomorrow morning; no coding-agent turns,
// and sample cards only in demo mode.
std::vector<Loop> tomorrowLoops(AppModel& model);
// The same cards as pointers into `loops`, copying none: good until the next
// change of the list.
std::vector<const Loop*> tomorrowLoopPointers(AppModel& model);

// ---- Storing (sending/FirstThingSave.cpp).

// Stores card `id` as the first thing of tomorrow morning's day, as the
// system's suggestion or the user's own pick, and saves it. The note stays
// when the stored choice is for the same day. Nothing when tomorrow morning
// cannot be formed.
void setFirstThing(AppModel& model, const QString& id, bool suggested);
// Stores the note for the morning, trimmed and cut to 140 user-perceived
// characters (empty removes it), and saves it; nothing while
// storedFirstThingLoop gives no card. For tests: the morning's note field
// stores by noteFirstThing and saves once the typing rests.
void setFirstThingNote(AppModel& model, const QString& text);
// The same change of the stored choice, without the save: true when the
// stored note changed (the caller saves it later).
bool noteFirstThing(AppModel& model, const QString& text);

} // namespace brx::day
