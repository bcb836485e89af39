// The model's long-running tasks and the service start.

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include "agents/LocalHTTPServer.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "model/TickGate.h"

#include <QLoggingCategory>
#include <QPointer>
#include <exception>

namespace brx {

namespace {

using Beat = std::function<QCoro::Task<>(AppModel&)>;

// One beat's work, with a failure logged rather than lost.
QCoro::Task<> runBeat(const Beat& beat, AppModel& model, const char* name) {
    QCoro::Task<> work = runLogged(beat(model), name);
    co_await work;
}

// A task that acts once, after `first` seconds (cancelling ends that wait,
// and the work still runs once).
QCoro::Task<> runOnce(QPointer<AppModel> model, Clock& clock, TaskHandle handle, double first, Beat beat,
                      const char* name) {
    if (first > 0)
        co_await sleepFor(clock, first, handle.token());
    if (model)
        co_await runBeat(beat, *model, name);
    handle.markFinished();
}

// A task that acts after `first` seconds and then `period` seconds after the
// end of each beat, until cancelled. Beats never overlap.
QCoro::Task<> runRepeating(QPointer<AppModel> model, Clock& clock, TaskHandle handle, double first, double period,
                           Beat beat, const char* name) {
    if (first > 0)
        co_await sleepFor(clock, first, handle.token());
    for (;;) {
        if (handle.isCancelled())
            break;
        if (model)
            co_await runBeat(beat, *model, name);
        co_await sleepFor(clock, period, handle.token());
    }
    handle.markFinished();
}

QCoro::Task<> menuBarCheckBeat(AppModel& m) { return m.checkMenuBarIconHidden(); }
QCoro::Task<> serviceStartBeat(AppModel& m) { return m.startServices(); }
QCoro::Task<> tickBeat(AppModel& m) {
    m.tick();
    co_return;
}
QCoro::Task<> syncPassBeat(AppModel& m) { return m.runSyncCycle(); }
QCoro::Task<> trackersBeat(AppModel& m) { return m.runTrackerCycle(); }

} // namespace

AppModel::TaskBeats AppModel::defaultTaskBeats() {
    return TaskBeats{menuBarCheckBeat, serviceStartBeat, tickBeat, syncPassBeat, trackersBeat};
}

void AppModel::startTasks() {
    Clock& clock = *env().clock;
    const QPointer<AppModel> self(this);
    const TaskBeats beats = taskBeats;
    auto make = [&] {
        list().tasks.emplace_back();
        return list().tasks.back();
    };
    // Each task runs on by itself; its handle stays in `tasks`.
    runOnce(self, clock, make(), 8, beats.menuBarCheck, "menu-bar check");
    runOnce(self, clock, make(), 0, beats.serviceStart, "service start");
    runRepeating(self, clock, make(), 0, 1, beats.tick, "tick");
    runRepeating(self, clock, make(), 2, 60, beats.syncPass, "sync cycle");
    runRepeating(self, clock, make(), 3, 120, beats.trackers, "GitHub and Linear cycle");
}

void AppModel::stopTasks() {
    for (TaskHandle& t : list().tasks)
        t.cancel();
    if (sources().slackTask)
        sources().slackTask->cancel();
}

QCoro::Task<> AppModel::startServices() {
    QPointer<AppModel> self(this);
    co_await startHookServer();
    if (!self)
        co_return;
    co_await loadGoogleAccounts();
    if (!self)
        co_return;
    co_await startMeetingNotes();
    if (!self)
        co_return;
    co_await startCustomConnectors();
    if (!self)
        co_return;
    restartSlack(false);
    startContextIndexing();
}

QCoro::Task<> AppModel::startHookServer() {
    auto server = std::make_shared<LocalHTTPServer>();
    const quint16 port = core().prefs().hookPort;
    const std::expected<void, QString> started = server->start(port);
    if (!started) {
        agents().setHookStatus(QStringLiteral("Couldn't listen on port ") + QString::number(port) +
                               QStringLiteral(": ") + started.error());
        qCWarning(lcTasks).noquote() << agents().hookStatus();
        co_return;
    }
    agents().hookServer = server;
    // Still missing: bringing the hook token up to date in the hooks files
    // of Claude Code, Codex and Cursor for this port.
    agents().setHookStatus(QStringLiteral("Ready"));
}

void AppModel::restartSlack(bool afterLease) {
    const QString userToken = secret(QString(Keychain::slackUserToken)).value_or(QString());
    const QString appToken = secret(QString(Keychain::slackAppToken)).value_or(QString());
    const bool tokensHeld = !userToken.isEmpty() && !appToken.isEmpty();
    if (!tokensHeld && secretsUnavailable) {
        // A keyring that could not be read says nothing about the missing
        // tokens: the connection is left as it is.
        qCWarning(lcTasks) << "Slack left as it is: the keychain could not be read";
        return;
    }
    if (sources().slackTask)
        sources().slackTask->cancel();
    sources().slackTask.reset();
    sources().slackHolding = false;
    sources().slackCatchUpRetryAt.reset();
    sources().slackCatchUpTries = 0;
    sources().slackIdentity.reset();
    sources().slackOwnNames.reset();

    if (!tokensHeld) {
        sources().setSlackStatus(QStringLiteral("Not set up"));
        sources().setSlackHeldBy(std::nullopt);
        return;
    }
    sources().setSlackStatus(QStringLiteral("Connecting\u2026"));
    TaskHandle handle;
    sources().slackTask = handle;
    [](QPointer<AppModel> model, TaskHandle h, QString userToken, QString appToken, bool lease) -> QCoro::Task<> {
        if (model)
            co_await model->runSlackSocket(std::move(userToken), std::move(appToken), lease, h.token());
        h.markFinished();
    }(QPointer<AppModel>(this), handle, userToken, appToken, afterLease);
}

} // namespace brx
