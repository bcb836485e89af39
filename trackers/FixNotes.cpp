/*
 * Reads a fix card and its cloud run and turns them into yes/no answers and sentences, changing
 * nothing. pullRequestPage decides whether a branch page still counts, and fixReadyToReview builds
 * on it for cards without a pull request. cloudRunStatusLine works from the run alone and takes
 * the current time as an argument, so the same run and time give the same sentence.
 */
#include "trackers/FixNotes.h"
#include "trackers/StartDecision.h"

#include "foundation/Text.h"
#include "trackers/FixCards.h"

namespace brx {

bool trackers::isFixFromSlack(const Loop& loop) {
    return loop.kind == Loop::Kind::promise && loop.promise && loop.promise->fixes && loop.slack;
}

std::optional<Url> trackers::pullRequestPage(const Loop& loop) {
    // A page left on a stopped run is ignored, which agrees with cloudRunStatusLine saying
    // "Stopped" before it looks at the page.
    if (!loop.promise || loop.promise->pullRequest || !loop.promise->cloudRun || loop.promise->cloudRun->stoppedAt)
        return std::nullopt;
    return loop.promise->cloudRun->pullRequestPage;
}

bool trackers::fixReadyToReview(const Loop& loop) {
    // isUnmergedFix has to come first: the promise is dereferenced right after it without a check
    // of its own.
    return isUnmergedFix(loop) && (loop.promise->pullRequest || pullRequestPage(loop));
}

QString trackers::cloudRunStatusLine(const CloudRun& run, Timestamp now) {
    const QString& x = run.agentName;
    const QString again = QStringLiteral(" Start it another way from the card.");
    // The checks run from most final to least: an ended run outranks a stopped one, then a
    // problem, then a pushed branch, and only a run with none of these is described as working.
    if (run.endedWithout) {
        const QString& how = *run.endedWithout;
        if (how == u"FINISHED")
            return x + QStringLiteral("'s run finished without a pull request.") + again;
        if (how == u"QUIET")
            return QStringLiteral("Nothing came back from ") + x +
                   QStringLiteral(" in a week, so Brenvix stopped checking.") + again;
        if (how == u"UNOPENED")
            return QStringLiteral("No pull request was opened from ") + x +
                   QStringLiteral("'s branch in a week, so Brenvix stopped checking.") + again;
        return x + QStringLiteral("'s run ended without a pull request (") + lowercased(how) + QStringLiteral(").") +
               again;
    }
    if (run.stoppedAt)
        return QStringLiteral("Stopped. It won't start again on its own; start it another way from the card.");
    if (run.problem)
        return *run.problem;
    if (run.pullRequestPage)
        return x + QStringLiteral(" pushed a branch. Open the pull request from it to review. Brenvix never merges.");
    // Codex delegated through Linear is the exception here; other agents on that lane get the
    // general cloud sentence below.
    if (run.lane == CloudLane::linearDelegation && codingAgentNamed(x) == CodingAgent::codex)
        return x + QStringLiteral(" is working on it from Linear. It leaves a task: you open the pull request from ") +
               x + QStringLiteral(".");
    if (run.lane != CloudLane::githubAction)
        return x + QStringLiteral(" is working on it in the cloud. Comes back when its pull request opens.");
    // The limit is in seconds, 6 × 3600 = 21600, and strict: a run exactly 6 hours old still reads
    // as working. Only the GitHub Actions lane gets this far.
    if (now - run.startedAt > 21600)
        return QStringLiteral("No branch from ") + x +
               QStringLiteral(" after 6 hours: its run may have failed. Check GitHub Actions") +
               (run.repo ? QStringLiteral(" in ") + *run.repo : QString()) + QStringLiteral(".");
    return x + QStringLiteral(" is working on it in the cloud. Comes back when it pushes a branch to open the pull "
                              "request from.");
}

} // namespace brx
