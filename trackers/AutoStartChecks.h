#pragma once

// The two checks the fix settings run while the user sets up auto start:
// whether Claude's workflow is in a GitHub tracker's repository, and the
// agent users of the Linear workspace that a fix can be delegated to. A
// failure never reaches the view as an error: it leaves the earlier answer
// and shows its problem line.

#include "state/SettingsRecords.h"

#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Looks for Claude's workflow in the GitHub tracker's repository (nothing
// for a Linear tracker or without a GitHub token) and keeps the answer;
// when the workflow is missing and the tracker's fixes go to Claude Code,
// its settings are stored again, which switches auto start off.
QCoro::Task<> checkClaudeWorkflow(AppModel& model, FixTracker tracker);

// Reads the agent users of the Linear workspace (nothing without a Linear
// key).
QCoro::Task<> loadLinearAgents(AppModel& model);

} // namespace brx::trackers
