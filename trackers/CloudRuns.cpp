/*
 * Holds the rules for the cloud run stored on a fix card: when it counts as in flight, how it
 * ends, and how its result or a failed check is written down. The functions taking a Loop change
 * only that value; those taking the model and an id look the live card up, change it through
 * changeLoop and schedule a save. A pass starts with runsToLookAt, reports each check through
 * noteRunCheck and hands what it found to recordCloudWork, whose result takes the card out of
 * flight.
 */
#include "trackers/CloudRuns.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/FixNotes.h"
#include "trackers/GitHubRepositories.h"
#include "trackers/LinearClient.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// A run in flight for more than this long ends "QUIET".
constexpr double kQuietAfterSeconds = 7 * 86400;
// At most this many runs in flight are looked at per pass.
constexpr std::size_t kRunsLookedAt = 20;

// Both optionals must be set before card.promise->cloudRun may be dereferenced, so the functions
// below ask this first.
bool hasRun(const Loop& card) { return card.promise && card.promise->cloudRun; }

} // namespace

// Only an HTTP error is worded by its status; other errors use their own description. A 401 has
// two wordings because Cursor is reached with a pasted key and the others with a sign-in. A 503
// from GitHub falls to the default: "GitHub didn't answer about the fix (503). Brenvix tries again
// soon."
QString trackers::checkFailureSentence(const RequestError& error, const QString& service) {
    if (const auto* api = std::get_if<APIError>(&error); api && api->kind == APIError::Kind::http) {
        const QString status = QString::number(api->status);
        switch (api->status) {
        case 403:
        case 404:
            return QStringLiteral("Brenvix can't see the fix's work in ") + service + QStringLiteral(" (") + status +
                   QStringLiteral("). Check its permissions there.");
        case 401:
            if (service == u"Cursor")
                return QStringLiteral("Cursor turned down the API key, so Brenvix can't see how its run is going. "
                                      "Paste a new key in Settings → Agents.");
            return service + QStringLiteral(" turned down Brenvix's sign-in, so it can't see how the fix is going. Connect ") +
                   service + QStringLiteral(" again in Settings.");
        case 429:
            return service + QStringLiteral(" asked Brenvix to slow down. It checks on the fix again soon.");
        default:
            return service + QStringLiteral(" didn't answer about the fix (") + status +
                   QStringLiteral("). Brenvix tries again soon.");
        }
    }
    QString description = describe(error);
    // The description is a sentence of its own: its full stop gives way to
    // the one that follows.
    if (description.endsWith(u'.'))
        description.chop(1);
    return QStringLiteral("Couldn't check on it in ") + service + QStringLiteral(": ") + description +
           QStringLiteral(". Brenvix tries again soon.");
}

// hasRun comes last in the first test and guards the dereferences after it. A recorded pull
// request, or the page that setPushedBranch stores, ends the flight just as a stop time does, so
// finished work is not asked about again.
bool trackers::hasRunInFlight(const Loop& card) {
    if (card.kind != Loop::Kind::promise || card.status != Loop::Status::open || card.isDemo || !hasRun(card))
        return false;
    const PromiseRef& promise = *card.promise;
    const CloudRun& run = *promise.cloudRun;
    return !promise.mergedAt && !promise.pullRequest && !run.stoppedAt && !run.pullRequestPage;
}

std::vector<Loop> trackers::loopsWithRunsInFlight(const AppModel& model) {
    std::vector<Loop> cards;
    for (const Loop& card : coreState(model).loops())
        if (hasRunInFlight(card))
            cards.push_back(card);
    return cards;
}

void trackers::setCloudRun(Loop& card, const CloudRun& run) {
    if (card.promise)
        card.promise->cloudRun = run;
}

// It is stoppedAt that takes the card out of flight; endedWithout only says why.
void trackers::endRun(Loop& card, const QString& code, Timestamp at) {
    if (!hasRun(std::as_const(card)))
        return;
    CloudRun& run = *card.promise->cloudRun;
    run.endedWithout = code;
    run.stoppedAt = at;
}

void trackers::setPullRequest(Loop& card, const PullRequestRef& pull) {
    if (!card.promise)
        return;
    card.promise->pullRequest = pull;
    card.promise->pushedBranch.reset();
}

// The branch belongs to the promise and is stored even without a run; the page is part of the run
// and needs one.
void trackers::setPushedBranch(Loop& card, const PushedBranch& branch, const Url& page) {
    if (!card.promise)
        return;
    card.promise->pushedBranch = branch;
    if (hasRun(std::as_const(card)))
        card.promise->cloudRun->pullRequestPage = page;
}

void trackers::markRunQuiet(AppModel& model, const QString& id) { list::stopCloudRunQuietly(model, id); }

// Passes repeat, so the same failure often comes back. Leaving early when the line already says
// it, or is already clear, avoids a change and a save each time.
void trackers::setRunProblem(AppModel& model, const QString& id, std::optional<QString> problem) {
    const Loop* card = findLoop(model, id);
    if (!card || !hasRun(*card) || card->promise->cloudRun->problem == problem)
        return;
    changeLoop(model, id, [&](Loop& l) { l.promise->cloudRun->problem = problem; });
    scheduleSave(model);
}

// The card is looked up afresh because it may have been closed, stopped or given a pull request
// while the request was under way; a late result is then dropped. A card with a promise but no run
// is accepted, and so is a run that names no repository, as there is nothing to compare with.
void trackers::recordCloudWork(AppModel& model, const CloudWork& work, const QString& id) {
    const Loop* card = findLoop(model, id);
    if (!card || card->status != Loop::Status::open || !card->promise || card->promise->pullRequest)
        return;
    const CloudRun* run = card->promise->cloudRun ? &*card->promise->cloudRun : nullptr;
    if (run && run->stoppedAt)
        return;
    if (const auto* pull = std::get_if<PullRequestRef>(&work)) {
        // A pull request of another repository is someone else's: never the
        // run's, and never one Stop may close.
        if (run && run->repo && run->repo->compare(pull->repo, Qt::CaseInsensitive) != 0)
            return;
        changeLoop(model, id, [&](Loop& l) { setPullRequest(l, *pull); });
    } else {
        CloudBranch branch = std::get<CloudBranch>(work);
        // Only a missing push time is filled with the present; one that came with the branch is
        // kept.
        if (!branch.pushed.pushedAt) branch.pushed.pushedAt = coreState(model).exactNow;
        changeLoop(model, id, [&](Loop& l) { setPushedBranch(l, branch.pushed, branch.page); });
    }
    announceFixReady(model, id);
    scheduleSave(model);
}

std::vector<Loop> trackers::runsToLookAt(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    bool ended = false;
    // The loop walks a copy, since markRunQuiet changes the cards in the model. A run exactly
    // seven days old is still in flight; one second more ends it.
    for (const Loop& card : loopsWithRunsInFlight(model))
        if (now - card.promise->cloudRun->startedAt > kQuietAfterSeconds) {
            markRunQuiet(model, card.id);
            ended = true;
        }
    if (ended) scheduleSave(model);
    // Read again after the quiet runs have ended, so that they take none of the 20 places: with 25
    // in flight and 3 of them quiet, 22 remain and the first 20 are returned.
    std::vector<Loop> kept = loopsWithRunsInFlight(model);
    if (kept.size() > kRunsLookedAt)
        kept.resize(kRunsLookedAt);
    return kept;
}

// Success passes none as the problem, which wipes the sentence an earlier failed check left on the
// card.
bool trackers::noteRunCheck(AppModel& model, const QString& id, const RequestError* failure, const QString& service) {
    setRunProblem(model, id, failure ? std::optional<QString>(checkFailureSentence(*failure, service)) : std::nullopt);
    return !failure;
}

// The client is taken by value, so it lives as long as this coroutine. The card copies also last
// through the loop, while changes go to the live card by id. After each wait the model is tested
// before it is used again.
QCoro::Task<> trackers::followLinearDelegations(AppModel& model, LinearClient client) {
    ModelPointer self(&model);
    for (const Loop& card : runsToLookAt(model)) {
        if (card.promise->cloudRun->lane != CloudLane::linearDelegation)
            continue;
        const std::optional<FiledIssue>& issue = card.promise->issue;
        if (!issue || !issue->id)
            continue;
        // The list may have changed during the request for an earlier card, so the first card of
        // this issue is looked up now, and a second card for the same issue is passed over.
        const Loop* first = fixLoop(model, issue->url, std::nullopt);
        if (!first || first->id != card.id)
            continue;
        // The repository noted on the run wins. Otherwise the chosen tracker's auto-start settings
        // supply it, but only while that tracker is a Linear one.
        std::optional<QString> repo = card.promise->cloudRun->repo;
        if (!repo)
            if (const std::optional<FixTracker>& tracker = coreState(model).prefs().fixTracker;
                tracker && tracker->tracker == FiledIssue::Tracker::linear)
                repo = fixAutoStart(model, tracker->tracker, tracker->id).repo;
        // The run stays in flight, so a later pass asks Linear once a repository has been chosen.
        if (!repo) {
            setRunProblem(model, card.id,
                          QStringLiteral("Choose the repository its agent's pull requests open in, in Settings → Agents."));
            continue;
        }
        LinearClient::Result<std::optional<PullRequestRef>> pull = co_await client.attached(*issue->id, *repo);
        if (!self)
            co_return;
        if (!noteRunCheck(model, card.id, pull ? nullptr : &pull.error(), QStringLiteral("Linear")))
            continue;
        // No attached pull request is not a failure: the problem line is cleared and the run waits
        // for the next pass.
        if (*pull)
            recordCloudWork(model, CloudWork(**pull), card.id);
    }
}

} // namespace brx
