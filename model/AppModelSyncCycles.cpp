// The sync cycles: one pass of the 60-second cycle, and the GitHub step of
// the 120-second cycle. Each walks its list of named steps in order, one at
// a time; a step reports its own failures and the walk goes on.

#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// A task that is already finished when it is returned, so a synchronous step can have the same
// return type as an awaited one and the walk goes straight on.
QCoro::Task<void> nothingLeft() { co_return; }

// The counterpart of nothingLeft for the GitHub steps: a finished task whose empty optional tells
// syncGitHub to go on to the next step.
QCoro::Task<std::optional<RequestError>> noError() { co_return std::nullopt; }

// A step that runs `work` synchronously.
template <class Work> auto runsAtOnce(Work work) {
    return [work](AppModel& m, AppModel::SyncPass&) {
        work(m);
        return nothingLeft();
    };
}

// A step that awaits `work`.
template <class Work> auto runsAwaited(Work work) {
    // This lambda is not a coroutine itself: it hands back the task that `work` made, and
    // runSyncPass awaits that task directly.
    return [work](AppModel& m, AppModel::SyncPass&) { return work(m); };
}

} // namespace

// Each entry is a name, an optional condition and the work; an empty condition means the step runs
// in every pass. The order carries data: syncGoogleAccounts fills pass.accounts, which
// stampGoogleSynced reads later, and mergeAccountMeetings sets the meetings that applyMeetingMoves
// compares with the week's. Moving a reader ahead of its writer would make it work on the previous
// pass's data or on an empty list.
std::vector<AppModel::SyncStep> AppModel::standardSyncSteps() {
    using namespace Qt::Literals::StringLiterals;
    return {
        {"rejudgeAfterModelPause"_L1, {}, runsAtOnce([](AppModel& m) { m.rejudgeAfterModelPause(); })},
        {"renewBrenvixSession"_L1, {}, runsAwaited([](AppModel& m) { return m.renewBrenvixSession(); })},
        {"recoverLapsedSession"_L1, [](AppModel& m) { return m.sources().brenvixLapsed; },
         runsAwaited([](AppModel& m) { return m.recoverLapsedSession(); })},
        {"reportConnectionsToService"_L1, {}, runsAwaited([](AppModel& m) {
             return m.reportConnectionsToService();
         })},
        {"syncConnections"_L1, {}, runsAwaited([](AppModel& m) { return m.syncConnections(false); })},
        {"refreshSourceLeases"_L1, {}, runsAwaited([](AppModel& m) { return m.refreshSourceLeases(false); })},
        {"checkSlackLease"_L1, {}, runsAwaited([](AppModel& m) { return m.checkSlackLease(); })},
        {"pullGraph"_L1, {}, runsAwaited([](AppModel& m) { return m.pullGraph(); })},
        {"readSharedSlackText"_L1, [](AppModel& m) { return m.sharesListWithService(); },
         runsAwaited([](AppModel& m) { return m.readSharedSlackText(); })},
        // The accounts are taken once, in list order; one added meanwhile
        // waits for the next pass.
        {"syncGoogleAccounts"_L1,
         {},
         [](AppModel& m, SyncPass& pass) -> QCoro::Task<void> {
             // Copying the shared pointers first keeps each authorisation alive and the loop below
             // valid even if the account list changes during one of the awaits.
             for (const GoogleAccount& account : m.sources().googleAccounts())
                 pass.accounts.push_back(account.auth);
             QPointer<AppModel> self(&m);
             for (const std::shared_ptr<GoogleAuth>& auth : pass.accounts) {
                 co_await m.syncGoogleAccount(auth);
                 // The model may have been destroyed during the await, and the next turn would
                 // call into it through `m`. The pass itself lives in the caller's coroutine
                 // frame.
                 if (!self)
                     co_return;
             }
         }},
        // Observers hear of the meetings only when they differ; the pill and
        // the widget follow either way (unless the pill is held).
        {"mergeAccountMeetings"_L1, {}, runsAtOnce([](AppModel& m) {
             m.core().setMeetings(m.mergeAccountMeetings(m.day().meetingsByAccount, m.ownAddresses()));
         })},
        {"findGoneQuiet"_L1, [](AppModel& m) { return m.mayReadGoogle(); },
         runsAwaited([](AppModel& m) { return m.findGoneQuiet(); })},
        {"checkCandidates"_L1, [](AppModel& m) { return m.mayReadGoogle(); },
         runsAwaited([](AppModel& m) { return m.checkCandidates(); })},
        {"readConnectors"_L1, {}, runsAwaited([](AppModel& m) { return m.readConnectors(); })},
        {"applyMeetingMoves"_L1, [](AppModel& m) { return m.day().calendarRead(); },
         runsAtOnce([](AppModel& m) {
             m.applyMeetingMoves(m.findMeetingMoves(m.core().meetings(), m.day().weekMeetings()));
         })},
        // Stamped only when every account now connected was read in this
        // pass (the same authorisation, not just the same address).
        {"stampGoogleSynced"_L1,
         {},
         [](AppModel& m, SyncPass& pass) {
             const std::vector<GoogleAccount>& accounts = m.sources().googleAccounts();
             // all_of is true for an empty list, so the emptiness test keeps a model without
             // accounts from being stamped. Pointers are compared: with A and B taken at the start
             // and C connected meanwhile, C is not found and the old time stays. An account
             // removed meanwhile does not block the stamp, since the walk is over those connected
             // now.
             const bool everyRead =
                 !accounts.empty() && std::ranges::all_of(accounts, [&](const GoogleAccount& a) {
                     return std::ranges::find(pass.accounts, a.auth) != pass.accounts.end();
                 });
             if (everyRead)
                 m.sources().setGoogleSyncedAt(m.core().exactNow);
             return nothingLeft();
         }},
        {"checkUnsubscribeFooters"_L1, {}, runsAtOnce([](AppModel& m) { m.checkUnsubscribeFooters(); })},
        {"letGoQuietWaits"_L1, {}, runsAtOnce([](AppModel& m) { m.letGoQuietWaits(); })},
        {"findMeetingPromises"_L1, [](AppModel& m) { return m.mayReadSource(QStringLiteral("granola")); },
         runsAwaited([](AppModel& m) { return m.findMeetingPromises(); })},
        {"readPendingMeetingNotes"_L1, {}, runsAwaited([](AppModel& m) {
             return m.readPendingMeetingNotes();
         })},
        {"planPromises"_L1, {}, runsAwaited([](AppModel& m) { return m.planPromises(); })},
        {"readSlackFollowUps"_L1, {}, runsAwaited([](AppModel& m) { return m.readSlackFollowUps(); })},
        {"retrySlackEvents"_L1, {}, runsAwaited([](AppModel& m) { return m.retrySlackEvents(); })},
        {"pushGraph"_L1, {}, runsAwaited([](AppModel& m) { return m.pushGraph(); })},
        {"scheduleSave"_L1, {}, runsAtOnce([](AppModel& m) { m.scheduleSave(); })},
        {"endSyncPass"_L1, {}, runsAtOnce([](AppModel& m) { m.endSyncPass(); })},
    };
}

// Each step gets the token and returns an error to end the round or nullopt to go on. The three
// reads that return an error do so before anything of theirs is applied, so a failed read leaves
// the model's earlier results in place.
std::vector<AppModel::GitHubStep> AppModel::standardGitHubSteps() {
    using namespace Qt::Literals::StringLiterals;
    return {
        {"reviewRequests"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             QPointer<AppModel> self(&m);
             auto read = co_await m.gitHubReviewRequests(token);
             if (!read)
                 co_return read.error();
             // The result is dropped if the model went away during the request. Returning nullopt
             // is still right then, because syncGitHub makes its own check before it goes on.
             if (self)
                 m.applyReviewRequests(*read);
             co_return std::nullopt;
         }},
        {"refreshPullDetails"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await m.refreshPullDetails(token);
             co_return std::nullopt;
         }},
        {"awaitedReviews"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             QPointer<AppModel> self(&m);
             auto read =
                 co_await m.gitHubAwaitedReviews(m.awaitedReviewKeys(), m.agents().awaitedChecked, token);
             if (!read)
                 co_return read.error();
             if (self)
                 m.applyAwaitedReviews(*read);
             co_return std::nullopt;
         }},
        {"changesRequested"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             QPointer<AppModel> self(&m);
             auto read = co_await m.gitHubChangesRequested(m.agents().changesChecked, token);
             if (!read)
                 co_return read.error();
             if (self)
                 m.applyChangesRequested(*read);
             co_return std::nullopt;
         }},
        {"refreshPullRequests"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await m.refreshPullRequests(token);
             co_return std::nullopt;
         }},
        {"checkFixRuns"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await m.checkFixRuns(token);
             co_return std::nullopt;
         }},
        // Every GitHub failure recorded before is cleared.
        {"recordHealth"_L1,
         [](AppModel& m, QString) {
             // Its place in the list matters: syncGitHub stops at the first error, so this is
             // reached only when no earlier step returned one.
             m.recordHealth(ErrorSource{ErrorSource::Kind::github, {}}, kDistantFuture);
             return noError();
         }},
        {"checkGitHubConnection"_L1,
         [](AppModel& m, QString token) -> QCoro::Task<std::optional<RequestError>> {
             co_await m.checkGitHubConnection(token);
             co_return std::nullopt;
         }},
    };
}

QCoro::Task<void> AppModel::runSyncPass() {
    // The flag keeps passes from overlapping. It is set before the first await, so a second call
    // made while this one is suspended returns at once. This function does not clear it, not even
    // on the early return below.
    if (sources().syncing() || core().prefs().demoMode)
        co_return;
    sources().setSyncing(true);
    QPointer<AppModel> self(this);
    // One object for the whole pass, held in this coroutine's frame, through which a step leaves
    // data for later ones. Each pass starts with it empty.
    SyncPass pass;
    // The list is copied: a step that changes it takes effect next pass.
    const std::vector<SyncStep> steps = syncSteps;
    for (const SyncStep& step : steps) {
        // The condition is asked just before its own step, not at the start of the pass, so it
        // sees what earlier steps changed. A skipped step is not announced to onSyncStep.
        if (step.when && !step.when(*this))
            continue;
        if (onSyncStep)
            onSyncStep(step.name);
        co_await step.run(*this, pass);
        // Nothing of the model may be touched after an await until this check; the next turn would
        // use `this`. The copied `steps` live in the frame and stay valid.
        if (!self)
            co_return;
    }
}

QCoro::Task<void> AppModel::syncGitHub() {
    if (core().prefs().demoMode)
        co_return;
    // A missing token and an empty one both become an empty string and are treated alike below.
    const QString key = secret(QString(Keychain::githubToken)).value_or(QString());
    if (key.isEmpty()) {
        // Without a token the GitHub cards go, unless another Mac may read
        // GitHub for the shared list, or the keychain could not be read and
        // the token may well be there.
        if (!sharesListWithService() && !secretsUnavailable)
            removeCardsOfSource(Loop::Source::github);
        co_return;
    }
    // Unlike a missing token, a missing permission to read leaves the GitHub cards in the list.
    if (!mayReadSource(QStringLiteral("github")))
        co_return;
    QPointer<AppModel> self(this);
    const std::vector<GitHubStep> steps = gitHubSteps;
    for (const GitHubStep& step : steps) {
        if (onSyncStep)
            onSyncStep(step.name);
        const std::optional<RequestError> error = co_await step.run(*this, key);
        if (!self)
            co_return;
        // The first error ends the round. If reviewRequests fails, for example, none of the later
        // steps run, so recordHealth does not clear the problem recorded here.
        if (error) {
            recordProblem(describe(*error), ErrorSource{ErrorSource::Kind::github, {}});
            co_return;
        }
    }
}

// Returns whether anything was removed. Sample cards of the same source stay. When no card
// matches, the list is neither changed nor saved, so repeated calls, such as one per cycle without
// a token, cost no more than the search.
bool AppModel::removeCardsOfSource(Loop::Source source) {
    const auto goes = [source](const Loop& l) { return l.source == source && !l.isDemo; };
    if (std::ranges::none_of(core().loops(), goes))
        return false;
    // One change of the list; the pill and the widget follow it.
    core().mutateLoops([&](std::vector<Loop>& list) { std::erase_if(list, goes); });
    scheduleSave();
    return true;
}

QCoro::Task<void> AppModel::runSyncCycle() { return runSyncPass(); }

// The two trackers take turns. A GitHub failure does not hold Linear back, because syncGitHub
// records the error and returns normally.
QCoro::Task<void> AppModel::runTrackerCycle() {
    QPointer<AppModel> self(this);
    co_await syncGitHub();
    if (self)
        co_await syncLinear();
}

// The returned task is dropped on purpose: a QCoro task begins running when called and carries on
// after its first suspension, so the caller does not wait for the pass.
void AppModel::startSyncPass() { runSyncPass(); }

void AppModel::startGitHubStep() { syncGitHub(); }

} // namespace brx
