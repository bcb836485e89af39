#pragma once

// The list's operations on the app model (model/AppModelLoops.cpp), for
// sources that do not make models: see model/ModelParts.h.

#include "model/Loop.h"
#include "model/records/Interaction.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {

class AppModel;
struct Snapshot;

// Appends a new loop (its addedAt becomes now when absent) and reports the
// new card; schedules no save.
void addLoop(AppModel& model, Loop loop);
// Applies `change` to the stored loop with `id`, then refreshes the pill and
// schedules a save; nothing at all when no loop has the id. The change must
// not call back into the model.
void changeLoop(AppModel& model, const QString& id, const std::function<void(Loop&)>& change);
// Takes in a copy of a loop that a source delivers: adds it, holds it back
// while the user works on that loop, or merges it with the stored one.
void takeIncomingLoop(AppModel& model, Loop loop);
// Marks a loop done and releases everything that hangs on it.
void closeLoop(AppModel& model, const QString& id, const QString& text, bool undoable, bool toast,
               std::optional<Interaction::Outcome> outcome = std::nullopt, bool byJudgment = false,
               bool quiet = false, std::optional<QString> toastText = std::nullopt);
// Removes the copy held back for the loop `id` and gives it, if there was one.
std::optional<Loop> takeHeldCopy(AppModel& model, const QString& id);
// The copy parked for `id` taken out and merged into the list now; dropped
// without merging.
void takeDeferredIncoming(AppModel& model, const QString& id);
void dropDeferredIncoming(AppModel& model, const QString& id);
// Puts a loop back to open after its send was cancelled or failed.
void releaseLoopState(AppModel& model, const QString& id);
// Moves the keyboard focus off the card `id` when it has it.
void focusNextAfter(AppModel& model, const QString& id);
// Recomputes the pill from the needs-you list and publishes the widget.
void refreshPill(AppModel& model);
// Asks for one save of the state file half a second from now.
void scheduleSave(AppModel& model);
// Writes the settings to the user defaults now; nothing without them.
void savePrefs(const AppModel& model);
// Writes the state file when a save is pending and saving goes on.
void saveIfScheduled(AppModel& model);
// Writes the state file now when a save is pending and saving goes on.
void saveNow(AppModel& model);
// Holds (true) or gives back (false, refreshing the pill once) the pill.
void setPillRefreshHeld(AppModel& model, bool held);
// The state to save.
Snapshot makeSnapshot(const AppModel& model);
// The first loop with `id`, or none; good only until the next change of the list.
const Loop* findLoop(const AppModel& model, const QString& id);
// True when some loop has the id.
bool hasLoop(const AppModel& model, const QString& id);
// True while the user has work in progress on the loop.
bool isWorkingOn(const AppModel& model, const Loop& loop);

} // namespace brx
