#pragma once

// Whether fixes of a tracker start on their own: the stored settings of each
// tracker (GitHub repository or Linear team) with their defaults, what a
// tracker still needs before fixes can start on their own, the status line
// under its auto-start switch, and the one way every writer stores the
// settings, which switches auto start off whenever that line names
// something missing.

#include "model/FixRecords.h"
#include "state/SettingsRecords.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// "github:" or "linear:" followed by the tracker's id.
QString autoStartKey(FiledIssue::Tracker kind, const QString& trackerID);

// The stored settings of that tracker, or the defaults.
FixAutoStart fixAutoStart(const AppModel& model, FiledIssue::Tracker kind, const QString& trackerID);

// The sentence naming what the tracker still needs before its fixes can
// start on their own with `settings`; none when nothing is missing.
std::optional<QString> autoStartSetupProblem(const AppModel& model, const FixAutoStart& settings,
                                             FiledIssue::Tracker kind);

// The status line under the tracker's auto-start switch: the missing piece,
// else (Claude Code on GitHub) where the check for Claude's workflow stands;
// none when there is nothing to say.
std::optional<QString> autoStartNote(const AppModel& model, const FixTracker& tracker);

// Stores the tracker's settings and saves them; settings that are on while
// the status line has something to say are stored off.
void storeFixAutoStart(AppModel& model, FixAutoStart settings, const FixTracker& tracker);

// Whether the tracker's fixes go to Cursor on their own, whose key the
// program's start does not read: a start decision reads it first
// (readCursorKey).
bool handsFixesToCursor(const AppModel& model, const FixTracker& tracker);

// Turns auto start on or off for the tracker; false (and nothing changes)
// when turning on while the status line has something to say.
bool setAutoStart(AppModel& model, bool on, const FixTracker& tracker);

} // namespace brx::trackers
