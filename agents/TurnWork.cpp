/*
 * Carries what a session transcript says about a turn from a pool thread to the model. The home
 * folder is read from the model first, then a worker reads the transcript with its own copies of
 * the strings and passes the result through a promise to a watcher. The watcher's callback puts
 * the work on the card and reports a pull request or pushed branch to the trackers.
 */
#include "agents/TurnWork.h"

#include "agents/SessionTranscript.h"
#include "model/AgentsState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "trackers/GitHubPromisedWork.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace brx {

void agents::readTurnWorkInBackground(const QString& path, const QString& home, QObject* context,
                                      std::function<void(std::optional<TurnWork>)> done) {
    using Result = std::optional<TurnWork>;
    // Shared because a QPromise can be moved but not copied, and the pool's task holds it by copy.
    auto promise = std::make_shared<QPromise<Result>>();
    // The watcher lives with `context` on its thread: gone with it, it hands
    // nothing; the worker only ever touches the promise.
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        const QFuture<Result> future = watcher->future();
        // A promise destroyed before it finishes cancels its future, which then ends without a
        // result. Reading one would be invalid, so `done` gets nullopt.
        done(future.resultCount() > 0 ? future.result() : std::nullopt);
        watcher->deleteLater();
    });
    // Set only after the connection above, so that a quick finish cannot be missed.
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, path, home] {
        promise->addResult(agents::readTurnWork(path, kTranscriptTailBytes, agents::claudeFolder(home)));
        promise->finish();
    });
}

void agents::putTurnWork(AppModel& model, const QString& cardId, const TurnWork& work) {
    const Loop* card = findLoop(model, cardId);
    // Checked on arrival, since the card can be closed or removed while the transcript is being
    // read.
    if (!card || card->status == Loop::Status::done || !card->agent)
        return;
    changeLoop(model, cardId, [&](Loop& loop) {
        if (loop.agent)
            loop.agent->work = work;
    });
}

// A pull request the turn opened, else a branch it pushed, goes to the
// promise card of the session, which follows it on GitHub until it is merged.
void agents::attachTurnWork(AppModel& model, const QString& transcriptPath, const QString& cardId,
                            const HookInput& input) {
    const QString home = QUrl(agentsState(model).agentHome.text).toLocalFile();
    // The callback holds the model by reference, so it relies on the context object not outliving
    // the model.
    readTurnWorkInBackground(transcriptPath, home, modelObject(model),
                             [&model, cardId, session = input.sessionId](std::optional<TurnWork> work) {
                                 if (!work)
                                     return;
                                 agents::putTurnWork(model, cardId, *work);
                                 // Runs even when putTurnWork left a done or missing card
                                 // unchanged.
                                 if (work->pullRequest)
                                     trackers::agentOpenedPullRequest(model, *work->pullRequest, session);
                                 else if (work->pushedBranch)
                                     trackers::agentPushedBranch(model, *work->pushedBranch, session);
                             });
}

} // namespace brx
