#pragma once

// Handing a filed fix to the coding agent that works on it in the cloud:
// counting the start against the tracker's daily cap before the issue is
// filed, then, once it exists, starting the Cursor agent when that is the
// lane, recording the run on the fix card, its history entry, its usage
// event and the one toast that tells the user.

#include "foundation/Timestamp.h"
#include "model/FixRecords.h"
#include "state/SettingsRecords.h"
#include "trackers/StartDecision.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Counts a start now against the tracker's daily cap: starts a day old or
// older are dropped, now is appended, and the settings are saved. Gives now.
Timestamp countAutoStart(AppModel& model, const FixTracker& tracker);

// The name a Cursor agent gets for an issue titled `title`: the title itself
// up to 80 characters, else its first 80 trimmed and "…".
QString cursorAgentName(const QString& title);

// The problem line of a Cursor run whose start Brenvix could not confirm.
inline constexpr char kCursorStartUnconfirmed[] =
    "Cursor didn't confirm this run's start; it may still be working. Check it in Cursor.";

// Hands the fix card `fixID`, just filed as `issue` with `title` and `body`,
// to the agent of `handoff`, and tells the user. On Cursor's lane the agent
// is started first: the run is saved on the card before the start leaves, a
// failure that may have let it through is read back at Cursor before the
// one second try, and a start that surely failed takes back `countedAt`
// from the tracker's starts and records no run.
QCoro::Task<> handFixToAgent(AppModel& model, QString fixID, FiledIssue issue, QString title, QString body,
                             AutoStartHandoff handoff, FixTracker tracker, std::optional<Timestamp> countedAt);

} // namespace brx::trackers
