#pragma once

// The periodic look at the cloud runs of fixes that work in GitHub Actions or
// as Cursor cloud agents, at the end of the GitHub step of the 120-second
// cycle. Runs delegated in Linear are followed by the Linear sync.

#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// Ends the runs in flight for more than a week ("QUIET"), then asks GitHub
// (under `token`) or Cursor about each of the first runs in flight, one
// after the other: a pull request or a pushed branch is recorded, a Cursor
// run that ended without one is ended with Cursor's word, and a failed
// request becomes the run's problem line.
QCoro::Task<> checkCloudRuns(AppModel& model, QString token);

} // namespace brx::trackers
