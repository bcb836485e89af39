// The sync cycles: one pass of the 60-second cycle, and the GitHub step of
// the 120-second cycle. Each walks its list of named steps in order, one at
// a time; a step reports its own failures and the walk goes on.

#include "shell/SyncCycles.h"
#include "model/OwnAddresses.h"

#include "ai/AIPause.h"
#include "capture/PendingNotes.h"
#include "connectors/ConnectionSync.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "google/AutomatedFollowUps.h"
#include "google/MergedMeetings.h"
#include "meetings/MeetingMoves.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/SyncSteps.h"
#include "people/GoneQuiet.h"
#include "service/AccountConnections.h"
#include "service/CrossMacSync.h"
#include "service/PendingAccountChanges.h"
#include "service/ServiceSession.h"
#include "service/SessionCheck.h"
#include "shell/GoogleSync.h"
#include "slack/SlackFollowUps.h"
#include "slack/SlackLease.h"
#include "slack/SlackRetry.h"
#include "trackers/CloudRunChecks.h"
#include "trackers/GitHubSteps.h"
#include "trackers/LinearSync.h"
#include "triage/Candidates.h"
#include "triage/ChangesRequested.h"
#include "triage/MeetingNotesScan.h"
#include "triage/PromisePlans.h"
#include "triage/QuietDay.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// A task that is over without waiting for anything, for steps whose work is done before they
// return.
QCoro::Task<void> nothingLeft() { co_return; }

// The same for a GitHub step: no error, so syncGitHub goes on to the next one.
QCoro::Task<std::optional<RequestError>> noError() { co_return std::nullopt; }

// A step that runs `work` synchronously.
template <class Work> auto runsAtOnce(Work work) {
    // The work is captured by value because the step outlives this call. It runs to its end before
    // the task is made, so the model cannot go away halfway through it.
    return [work](AppModel& m, shell::SyncPass&) {
        work(m);
        return nothingLeft();
    };
}

// A step that awaits `work`.
template <class Work> auto runsAwaited(Work work) {
    // This lambda is no coroutine itself: it passes on the task that the work returns, so nothing
    // it captured is needed once that task is suspended.
    return [work](AppModel& m, shell::SyncPass&) { return work(m); };
}

} // namespace

// Each entry is a name, a condition (empty means the step runs in every pass) and the work. The
// order carries data: syncGoogleAccounts fills pass.accounts for stampGoogleSynced, and
// mergeAccountMeetings sets the meetings that applyMeetingMoves reads. pushGraph, scheduleSave and
// endSyncPass stay at the end so that they follow the changes of the steps before them.
std::vector<shell::SyncStep> shell::standardSyncSteps() {
    using namespace Qt::Literals::StringLiterals;
    return {
        {"rejudgeAfterModelPause"_L1, {}, runsAtOnce([](AppModel& m) { ai::rejudgeAfterModelPause(m); })},
        {"renewBrenvixSession"_L1, {}, runsAwaited([](AppModel& m) {
             return service::renewBrenvixSession(m);
         })},
        {"signInAgainAfterLapse"_L1, [](AppModel& m) { return sourcesState(m).brenvixLapsed; },
         runsAwaited([](AppModel& m) { return service::signInAgainAfterLapse(m); })},
        {"reportBrenvixConnections"_L1, {}, runsAwaited([](AppModel& m) {
             return service::reportBrenvixConnections(m);
         })},
        {"retryPendingAccountChanges"_L1, {}, runsAwaited([](AppModel& m) {
             return service::retryPendingAccountChanges(m);
         })},
        {"syncConnections"_L1, {}, runsAwaited([](AppModel& m) {
             return connectors::syncConnections(m, false);
         })},
        {"refreshSourceLeases"_L1, {}, runsAwaited([](AppModel& m) {
             return service::refreshSourceLeases(m, false);
         })},
        {"checkSlackLease"_L1, {}, runsAwaited([](AppModel& m) { return slack::checkSlackLease(m); })},
        {"pullGraph"_L1, {}, runsAwaited([](AppModel& m) { return service::pullGraph(m); })},
        {"readSharedSlackText"_L1, [](AppModel& m) { return service::sharesListWithService(m); },
         runsAwaited([](AppModel& m) { return service::readSharedSlackText(m); })},
        // The accounts are taken once, in list order; one added meanwhile
        // waits for the next pass.
        {"syncGoogleAccounts"_L1,
         {},
         [](AppModel& m, shell::SyncPass& pass) -> QCoro::Task<void> {
             // The authorisations are copied out before the first wait, because the model's list
             // may change during one and a loop over it would then be left with a dangling
             // position. The shared pointers also keep an authorisation alive when its account is
             // removed meanwhile.
             for (const GoogleAccount& account : sourcesState(m).googleAccounts())
                 pass.accounts.push_back(account.auth);
             ModelPointer self(&m);
             for (const std::shared_ptr<GoogleAuth>& auth : pass.accounts) {
                 co_await google::syncGoogleAccount(m, auth);
                 // The next account's sync would use the model again, so the loop ends here if it
                 // went away during the wait. runSyncPass makes its own check before the next
                 // step.
                 if (!self)
                     co_return;
             }
         }},
        // Observers hear of the meetings only when they differ; the pill and
        // the widget follow either way (unless the pill is held).
        {"mergeAccountMeetings"_L1, {}, runsAtOnce([](AppModel& m) {
             coreState(m).setMeetings(
                 google::mergedMeetings(dayState(m).meetingsByAccount, allOwnAddresses(m)));
         })},
        {"findGoneQuiet"_L1, [](AppModel& m) { return connectors::mayReadGoogle(m); },
         runsAwaited([](AppModel& m) { return triage::checkGoneQuiet(m); })},
        {"checkCandidates"_L1, [](AppModel& m) { return connectors::mayReadGoogle(m); },
         runsAwaited([](AppModel& m) { return triage::checkCandidates(m); })},
        {"readConnectors"_L1, {}, runsAwaited([](AppModel& m) { return connectors::readConnectors(m); })},
        {"applyMeetingMoves"_L1, [](AppModel& m) { return dayState(m).calendarRead(); },
         runsAtOnce([](AppModel& m) {
             // Today's meetings come from the merged list, so this step must stay after
             // mergeAccountMeetings or it would compare the list of the pass before.
             meetings::noticeMeetingMoves(
                 m, meetings::todayAndWeek(coreState(m).meetings(), dayState(m).weekMeetings()));
         })},
        // Stamped only when every account now connected was read in this
        // pass (the same authorisation, not just the same address).
        {"stampGoogleSynced"_L1,
         {},
         [](AppModel& m, shell::SyncPass& pass) {
             const std::vector<GoogleAccount>& accounts = sourcesState(m).googleAccounts();
             // The test for an empty list is needed because all_of is true for no elements, which
             // would stamp a pass without accounts. If the pass took A and B and C was added
             // meanwhile, C is not found and there is no stamp; if B was removed instead, A alone
             // is found and the stamp is set.
             const bool everyRead =
                 !accounts.empty() && std::ranges::all_of(accounts, [&](const GoogleAccount& a) {
                     return std::ranges::find(pass.accounts, a.auth) != pass.accounts.end();
                 });
             if (everyRead) sourcesState(m).setGoogleSyncedAt(coreState(m).exactNow);
             return nothingLeft();
         }},
        {"checkUnsubscribeFooters"_L1, {}, runsAtOnce([](AppModel& m) {
             google::closeAutomatedFollowUps(m);
         })},
        {"letGoQuietWaits"_L1, {}, runsAtOnce([](AppModel& m) { triage::letGoQuietWaits(m); })},
        {"findPromisesInMeetings"_L1,
         [](AppModel& m) { return service::mayReadSource(m, QStringLiteral("granola")); },
         runsAwaited([](AppModel& m) { return triage::findPromisesInMeetings(m); })},
        {"readPendingMeetingNotes"_L1, {}, runsAwaited([](AppModel& m) {
             return capture::readPendingMeetingNotes(m);
         })},
        {"planPromises"_L1, {}, runsAwaited([](AppModel& m) { return triage::planPromises(m); })},
        {"followUpSlackQuestions"_L1, {}, runsAwaited([](AppModel& m) {
             return slack::followUpSlackQuestions(m);
         })},
        {"retrySlackEvents"_L1, {}, runsAwaited([](AppModel& m) { return slack::retrySlackMessages(m); })},
        {"pushGraph"_L1, {}, runsAwaited([](AppModel& m) { return service::pushGraph(m); })},
        {"scheduleSave"_L1, {}, runsAtOnce([](AppModel& m) { scheduleSave(m); })},
        {"endSyncPass"_L1, {}, runsAtOnce([](AppModel& m) { google::endSyncPass(m); })},
    };
}

// Each step gets the token and returns an error or none. An error makes syncGitHub record it and
// leave out the steps that follow, so recordHealth must stay after the steps that can return one.
std::vector<shell::GitHubStep> shell::standardGitHubSteps() {
    using namespace Qt::Literals::StringLiterals;
    return {
        {"reviewRequests"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             // Taken before the wait, since the model may be gone when the answer comes; the
             // answer is then dropped. Returning no error in that case does no harm, because
             // syncGitHub checks its own pointer before it looks at the result.
             ModelPointer self(&m);
             auto read = co_await trackers::gitHubReviewRequests(m, token);
             if (!read)
                 co_return read.error();
             if (self)
                 trackers::applyReviewRequests(m, *read);
             co_return std::nullopt;
         }},
        {"refreshPullDetails"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             // Nothing this call returns is passed on, so the step does not stop the walk by way
             // of an error.
             co_await trackers::refreshPullDetails(m, token);
             co_return std::nullopt;
         }},
        {"awaitedReviews"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             ModelPointer self(&m);
             auto read = co_await trackers::gitHubAwaitedReviews(m, trackers::awaitedReviewIDs(m),
                                                                 agentsState(m).awaitedChecked, token);
             if (!read)
                 co_return read.error();
             // As with the review requests, an answer is applied only to a model that is still
             // there, and a failed read leaves the awaited reviews as they were.
             if (self)
                 trackers::updateAwaitedReviews(m, *read);
             co_return std::nullopt;
         }},
        {"changesRequested"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             ModelPointer self(&m);
             auto read = co_await trackers::gitHubChangesRequested(m, agentsState(m).changesChecked, token);
             if (!read)
                 co_return read.error();
             if (self)
                 triage::applyChangeRequests(m, *read);
             co_return std::nullopt;
         }},
        {"refreshPullRequests"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await trackers::refreshPullRequests(m, token);
             co_return std::nullopt;
         }},
        {"checkCloudRuns"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await trackers::checkCloudRuns(m, token);
             co_return std::nullopt;
         }},
        // Every GitHub failure recorded before is cleared.
        {"recordHealth"_L1,
         [](AppModel& m, QString) {
             // Reached only when no step before it returned an error, so a failure recorded in an
             // earlier cycle stands until a walk gets this far. The connection check comes
             // afterwards, and its findings are not cleared here.
             recordHealth(m, ErrorSource{ErrorSource::Kind::github, {}}, kDistantFuture);
             return noError();
         }},
        {"checkGitHubConnection"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await trackers::checkGitHubConnection(m, token);
             co_return std::nullopt;
         }},
    };
}

QCoro::Task<void> shell::runSyncPass(AppModel& model) {
    // The flag keeps passes from overlapping: it is set before the first wait, so a second call
    // made while a pass is suspended returns at once.
    if (sourcesState(model).syncing() || coreState(model).prefs().demoMode) co_return;
    sourcesState(model).setSyncing(true);
    ModelPointer self(&model);
    // However the pass ends (a step that throws included), it is over, so
    // that the next one runs.
    const auto over = qScopeGuard([self] {
        // The guard holds a ModelPointer and not the reference, because the coroutine may end
        // after the model has gone. Testing syncing() leaves out the call when the endSyncPass
        // step has already lowered the flag.
        if (self && sourcesState(*self).syncing()) google::endSyncPass(*self);
    });
    // Lives in this coroutine's frame for the whole walk, so steps may keep a reference to it
    // across their waits and leave results in it for later steps.
    shell::SyncPass pass;
    // The list is copied: a step that changes it takes effect next pass.
    const std::vector<shell::SyncStep> steps = syncSteps(model);
    for (const shell::SyncStep& step : steps) {
        // Asked just before its own step and not at the start of the pass, so earlier steps count:
        // signInAgainAfterLapse sees brenvixLapsed as it stands after renewBrenvixSession. A
        // skipped step is not announced to onSyncStep either.
        if (step.when && !step.when(model))
            continue;
        if (onSyncStep(model)) onSyncStep(model)(step.name);
        // An exception from a step leaves the loop here: the remaining steps wait for the next
        // pass, and the guard above ends this one.
        co_await step.run(model, pass);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> shell::syncGitHub(AppModel& model) {
    if (coreState(model).prefs().demoMode) co_return;
    // A missing token and an empty one are treated alike from here on. The copy is held for the
    // whole walk, so every step uses the same token even if the stored one changes meanwhile.
    const QString key = secret(model, QString(Keychain::githubToken)).value_or(QString());
    if (key.isEmpty()) {
        // Without a token the GitHub cards go, unless another computer may read
        // GitHub for the shared list, or the keychain could not be read and
        // the token may well be there.
        if (!service::sharesListWithService(model) && !secretUnavailable(model, Keychain::githubToken))
            list::removeCardsOfSource(model, Loop::Source::github);
        co_return;
    }
    // Unlike a missing token, a source that may not be read leaves its cards in place and records
    // no problem.
    if (!service::mayReadSource(model, QStringLiteral("github")))
        co_return;
    ModelPointer self(&model);
    const std::vector<shell::GitHubStep> steps = gitHubSteps(model);
    for (const shell::GitHubStep& step : steps) {
        if (onSyncStep(model)) onSyncStep(model)(step.name);
        const std::optional<RequestError> error = co_await step.run(model, key);
        // Checked before the error, because recording a problem needs the model.
        if (!self)
            co_return;
        // The first error ends the walk. If awaitedReviews fails, the five steps after it,
        // recordHealth among them, do not run in this cycle, while the review requests already
        // applied stay.
        if (error) {
            recordProblem(model, describe(*error), ErrorSource{ErrorSource::Kind::github, {}});
            co_return;
        }
    }
}

QCoro::Task<void> shell::runSyncCycle(AppModel& model) { return shell::runSyncPass(model); }

// Linear follows whether or not GitHub succeeded: syncGitHub records a returned error itself and
// ends normally, as it does in demo mode or without a token. Only a model that has gone, or an
// exception, keeps Linear from its turn.
QCoro::Task<void> shell::runTrackerCycle(AppModel& model) {
    ModelPointer self(&model);
    co_await shell::syncGitHub(model);
    if (self)
        co_await trackers::syncLinear(model);
}

// For callers that do not await the pass. Starting one while another is under way is harmless, as
// runSyncPass then returns at its first check.
void shell::startSyncPass(AppModel& model) { handOff(shell::runSyncPass(model), "sync pass"); }

void shell::startTrackerCycle(AppModel& model) { handOff(shell::runTrackerCycle(model), "tracker cycle"); }

} // namespace brx
