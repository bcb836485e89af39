/*
 * Asks GitHub or Cursor, one card after the other, how the cloud runs of fixes are going and
 * writes the answers back to the cards. runsToLookAt picks the cards, the run's lane decides whom
 * to ask, noteRunCheck sets or clears the problem line, and recordCloudWork or endRun stores a
 * result. The model may be gone after a wait, so `self` is tested after each co_await before the
 * model is used again.
 */
#include "trackers/CloudRunChecks.h"

#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/CodingAgent.h"
#include "trackers/CloudRuns.h"
#include "trackers/CursorClient.h"
#include "trackers/GitHubRepositories.h"
#include "trackers/GitHubSteps.h"
#include "trackers/GitHubWorkflows.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kNoCursorKey = QStringLiteral(
    "There's no Cursor API key on this computer to check on its run. Paste one in Settings → Agents.");
const QString kUnusableCursorIds =
    QStringLiteral("Can't check on this run: Cursor's ids for it aren't ones Brenvix sends.");

} // namespace

QCoro::Task<> trackers::checkCloudRuns(AppModel& model, QString token) {
    ModelPointer self(&model);
    // These are copies, so `run` and `issue` below stay valid across the waits even when the
    // model's list changes. Changes go to the live card by its id.
    const std::vector<Loop> kept = runsToLookAt(model);
    const GitHubClient github = gitHubClient(model, token);
    HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
    for (const Loop& card : kept) {
        if (!self)
            co_return;
        const CloudRun& run = *card.promise->cloudRun;
        // A run without what its lane is checked by is passed over, its line
        // left as it stands (a Cursor start not yet confirmed has no run id).
        if (run.lane == CloudLane::linearDelegation || !card.promise->issue)
            continue;
        const FiledIssue& issue = *card.promise->issue;
        // Only the card that fixLoop gives for the issue's address goes on, so an issue with two
        // cards is asked about once.
        const Loop* first = fixLoop(model, issue.url, std::nullopt);
        if (!first || first->id != card.id)
            continue;

        if (run.lane == CloudLane::githubAction) {
            const std::optional<qint64> number = issue.number();
            if (!run.repo || !number)
                continue;
            auto work = co_await cloudWork(github, *run.repo, *number, issue.author);
            if (!self)
                co_return;
            if (!noteRunCheck(model, card.id, work ? nullptr : &work.error(), QStringLiteral("GitHub")))
                continue;
            // An empty result without an error means there is no work to show yet: the run stays
            // in flight for a later pass.
            if (*work)
                recordCloudWork(model, **work, card.id);
            continue;
        }

        if (!run.cursorAgent || !run.cursorRun)
            continue;
        // Tested before the key is read, so such a run costs neither a key read nor a request, and
        // the card gets this sentence rather than a failed request's.
        if (!CursorClient::isUsableID(*run.cursorAgent) || !CursorClient::isUsableID(*run.cursorRun)) {
            setRunProblem(model, card.id, kUnusableCursorIds);
            continue;
        }
        QCoro::Task<std::optional<QString>> readingKey = cursorAPIKeyLater(model);
        const std::optional<QString> key = co_await std::move(readingKey);
        if (!self)
            co_return;
        if (!key) {
            setRunProblem(model, card.id, kNoCursorKey);
            continue;
        }
        const CursorClient cursor(http, cursorAPIBase(), *key);
        auto read = co_await cursor.run(*run.cursorAgent, *run.cursorRun);
        if (!self)
            co_return;
        if (!noteRunCheck(model, card.id, read ? nullptr : &read.error(), QStringLiteral("Cursor")))
            continue;
        // A pull request address that fromURL can't read leaves `pull` empty, and
        // endedWithoutPullRequest is then false as well, so the run stays in flight.
        const std::optional<PullRequestRef> pull =
            read->pullRequest ? PullRequestRef::fromURL(*read->pullRequest) : std::nullopt;
        if (pull) {
            // Only a pull request of the run's own repository is the run's.
            if (run.repo && run.repo->compare(pull->repo, Qt::CaseInsensitive) == 0)
                recordCloudWork(model, CloudWork(*pull), card.id);
            continue;
        }
        if (read->endedWithoutPullRequest()) {
            const Timestamp now = coreState(model).exactNow;
            // Cursor's own word, such as "EXPIRED", becomes the run's ending. The stop time set
            // with it keeps the card out of the next pass.
            changeLoop(model, card.id, [&](Loop& l) { endRun(l, read->status, now); });
            scheduleSave(model);
        }
    }
}

} // namespace brx
