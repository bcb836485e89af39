#pragma once

#include "foundation/APIError.h"
#include "service/GoogleAuth.h"
#include "model/Loop.h"
#include "model/records/SyncSteps.h"

#include <QCoro/QCoroTask>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::shell {


// One pass of the 60-second cycle. Does nothing in demo mode or while a pass
// runs; otherwise sets `syncing`, runs every step in order, one at a time,
// and ends with `endSyncPass`.
QCoro::Task<void> runSyncPass(AppModel& model);
// The GitHub step of the 120-second cycle: nothing in demo mode; with a
// token, the reads of GitHub under the "github" lease, the first error
// ending the step as a GitHub problem; without one (and the list not
// shared) the GitHub cards are removed.
QCoro::Task<void> syncGitHub(AppModel& model);
// The work of each beat of the 60-second cycle (one pass) and of the
// 120-second cycle (the GitHub step, then the Linear read while the model
// still exists).
QCoro::Task<void> runSyncCycle(AppModel& model);
QCoro::Task<void> runTrackerCycle(AppModel& model);
// Starts a pass, or the work of the 120-second cycle, at once in a
// main-thread task of its own whose failure is logged (after the demo switch,
// a new Google account).
void startSyncPass(AppModel& model);
void startTrackerCycle(AppModel& model);

} // namespace brx::shell
