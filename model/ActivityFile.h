#pragma once

// activity.json: the activity log on disk, sealed, beside the state file.
//
// The log is written on the store's own worker thread: the main thread hands
// it a snapshot of the whole log and goes on at once. Snapshots handed in
// while one is being written are not queued: the newest waits and the others
// are never written, so a run of actions costs one write more than the one
// in progress. Quitting waits for the last snapshot (waitForWrites); a process
// killed between two writes loses only what was handed in since the last one
// began.

#include "model/Activity.h"

#include <QString>
#include <vector>

namespace brx::ActivityFile {

// The file's name in the app folder.
inline constexpr char kFileName[] = "activity.json";

// "activity.json" in `folder` (the folder of the state file).
QString location(const QString& folder);

// The entries of the file in file order, leaving out entries that do not
// decode (an unknown kind, a missing required key). A missing file, or one the
// store cannot open, gives none; a file that is not a list at all is moved
// aside and gives none. Waits first for a write to `location` handed to the
// worker, so it reads what was last handed in. Never fails.
std::vector<Activity> load(const QString& location);

// Writes the entries to the file at `location` on the calling thread, after
// what was handed to the worker for it; true when they are on disk. An entry that cannot be encoded leaves the file as it
// was.
bool save(const std::vector<Activity>& entries, const QString& location);

// Hands the entries to the worker to be written to `location` and returns at
// once. A failed write is logged by the store and leaves the file as it was;
// the next snapshot tries again.
void saveLater(std::vector<Activity> entries, const QString& location);

// Blocks until every snapshot handed in so far is written (or failed).
void waitForWrites();

} // namespace brx::ActivityFile
