#pragma once

// The cloud run on a fix card and the operations through which everything
// else reads and changes it: which cards have a run in flight, setting and
// ending a run, its problem line, and recording what it produced. Also the
// sentence a failed check of a run shows, and following the runs of fixes
// delegated to an agent in Linear.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "trackers/GitHubWorkflows.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class LinearClient;
} // namespace brx

namespace brx::trackers {

// The sentence a fix card shows in place of its run's progress when asking
// `service` ("GitHub", "Cursor" or "Linear") about the run failed.
QString checkFailureSentence(const RequestError& error, const QString& service);


// An open, real promise card with a run that has not stopped, whose fix is
// not merged and has neither a pull request nor a page to open one from.
bool hasRunInFlight(const Loop& card);
// The cards with a run in flight, in list order.
std::vector<Loop> loopsWithRunsInFlight(const AppModel& model);

// Changes of a card value; each leaves a card without a promise as it is.
void setCloudRun(Loop& card, const CloudRun& run);
// Ends the run with `code` (in endedWithout) at `at`; nothing without a run.
void endRun(Loop& card, const QString& code, Timestamp at);
// The pull request, dropping a pushed branch.
void setPullRequest(Loop& card, const PullRequestRef& pull);
// The pushed branch, and the run's page to open its pull request from.
void setPushedBranch(Loop& card, const PushedBranch& branch, const Url& page);

// Ends the run of card `id` with "QUIET" now.
void markRunQuiet(AppModel& model, const QString& id);
// Sets (none clears) the problem line of card `id`'s run; nothing when it
// already says that, or the card has no run.
void setRunProblem(AppModel& model, const QString& id, std::optional<QString> problem);
// Records what the run of card `id` produced, while the card is open, has no
// pull request and its run has not stopped; tells the user it is ready.
void recordCloudWork(AppModel& model, const CloudWork& work, const QString& id);

// The runs a pass looks at: every run in flight for more than a week ends
// "QUIET" first (saving once when any ended), then the first 20 cards still
// in flight, in list order, whatever their lanes.
std::vector<Loop> runsToLookAt(AppModel& model);
// After a check of card `id`'s run with `service`: its problem line becomes
// the failure's sentence, or is cleared; true when the check succeeded.
bool noteRunCheck(AppModel& model, const QString& id, const RequestError* failure, const QString& service);

// The Linear sync's step: quiet runs end, then each of the first runs in
// flight delegated in Linear is asked whether its agent attached a pull
// request of its repository.
QCoro::Task<> followLinearDelegations(AppModel& model, LinearClient client);

} // namespace brx::trackers
