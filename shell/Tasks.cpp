// The model's long-running tasks and the service start.

#include "shell/Tasks.h"

#include "connectors/ConnectorsStart.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "foundation/Clock.h"
#include "google/GoogleAccounts.h"
#include "meetings/GranolaConnect.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/LocalData.h"
#include "model/records/Moment.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/TaskBeats.h"
#include "shell/HiddenIconNotice.h"
#include "shell/SyncCycles.h"
#include "slack/SlackConnection.h"
#include "slack/SlackLease.h"

#include "agents/AgentHookSetup.h"
#include "agents/HookServerStart.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "model/TickGate.h"
#include "platform/SleepDelay.h"

#include <QLoggingCategory>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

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
QCoro::Task<> runOnce(ModelPointer model, Clock& clock, TaskHandle handle, double first, Beat beat,
                      const char* name) {
    if (first > 0)
        co_await sleepFor(clock, first, handle.token());
    if (model)
        co_await runBeat(beat, *model, name);
    handle.markFinished();
}

// A task that acts after `first` seconds and then `period` seconds after the
// end of each beat, until cancelled. Beats never overlap.
QCoro::Task<> runRepeating(ModelPointer model, Clock& clock, TaskHandle handle, double first, double period,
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

QCoro::Task<> menuBarCheckBeat(AppModel& m) { return shell::tellIconHidden(m); }
QCoro::Task<> serviceStartBeat(AppModel& m) { return shell::startServices(m); }
QCoro::Task<> tickBeat(AppModel& m) {
    // While the saved files wait for their key only the clock moves: every
    // other turn of the tick acts on the list or writes.
    if (!dataOpen(m)) {
        list::advanceClock(m, envOf(m).clock->now());
        co_return;
    }
    shell::tick(m);
}
// The cycles fetch, make and close cards: their first beat waits for the
// saved files.
QCoro::Task<> syncPassBeat(AppModel& m) {
    const ModelPointer self(&m);
    if (!co_await dataOpened(self))
        co_return;
    co_await shell::runSyncCycle(m);
}
QCoro::Task<> trackersBeat(AppModel& m) {
    const ModelPointer self(&m);
    if (!co_await dataOpened(self))
        co_return;
    co_await shell::runTrackerCycle(m);
}

} // namespace

shell::TaskBeats shell::defaultTaskBeats() {
    return shell::TaskBeats{menuBarCheckBeat, serviceStartBeat, tickBeat, syncPassBeat, trackersBeat};
}

void shell::startTasks(AppModel& model) {
    Clock& clock = *envOf(model).clock;
    const ModelPointer self(&model);
    const shell::TaskBeats beats = taskBeats(model);
    auto make = [&] {
        listState(model).tasks.emplace_back();
        return listState(model).tasks.back();
    };
    // Each task runs on by itself; its handle stays in `tasks`.
    runOnce(self, clock, make(), 8, beats.menuBarCheck, "menu-bar check");
    runOnce(self, clock, make(), 0, beats.serviceStart, "service start");
    runRepeating(self, clock, make(), 0, 1, beats.tick, "tick");
    runRepeating(self, clock, make(), 2, 60, beats.syncPass, "sync cycle");
    runRepeating(self, clock, make(), 3, 120, beats.trackers, "GitHub and Linear cycle");
}

void shell::stopTasks(AppModel& model) {
    for (TaskHandle& t : listState(model).tasks)
        t.cancel();
    if (sourcesState(model).slackTask) sourcesState(model).slackTask->cancel();
}

QCoro::Task<> shell::startServices(AppModel& model) {
    ModelPointer self(&model);
    co_await shell::startHookServer(model);
    // The hook server answers the agents at once; what reads accounts and
    // fetches waits for the saved files.
    if (!co_await dataOpened(self))
        co_return;
    co_await google::loadGoogleAccounts(model);
    if (!self)
        co_return;
    co_await meetings::startMeetingNotes(model);
    if (!self)
        co_return;
    co_await connectors::startConnectors(model);
    if (!self)
        co_return;
    shell::restartSlack(model, false);
    if (const std::shared_ptr<ContextIndexState>& index = agentsState(model).contextIndex)
        index->sleepDelays = &SleepDelays::system();
    context::startContextIndexing(model);
}

QCoro::Task<> shell::startHookServer(AppModel& model) {
    // After each start that listens, the hooks of ours in Claude Code's,
    // Codex's and Cursor's files are brought up to the port and the token.
    agents::keepHookServer(model, [](AppModel& m) { agents::bringAgentHooksUpToDate(m); });
    co_return;
}

void shell::restartSlack(AppModel& appModel, bool afterLease) {
    const QString userToken = secret(appModel, QString(Keychain::slackUserToken)).value_or(QString());
    const QString appToken = secret(appModel, QString(Keychain::slackAppToken)).value_or(QString());
    const bool tokensHeld = !userToken.isEmpty() && !appToken.isEmpty();
    // A token is missing for sure unless its keychain read could not answer.
    const auto mayBeStored = [&](const QString& token, QLatin1StringView name) {
        return !token.isEmpty() || secretUnavailable(appModel, name);
    };
    if (!tokensHeld && mayBeStored(userToken, Keychain::slackUserToken) &&
        mayBeStored(appToken, Keychain::slackAppToken)) {
        // A keyring that could not be read says nothing about the missing
        // tokens: the connection is left as it is.
        qCWarning(lcTasks) << "Slack left as it is: the keychain could not be read";
        return;
    }
    slack::endSlackConnection(appModel);
    sourcesState(appModel).slackIdentity.reset();
    sourcesState(appModel).slackOwnNames.reset();

    if (!tokensHeld) {
        sourcesState(appModel).setSlackStatus(QStringLiteral("Not set up"));
        sourcesState(appModel).setSlackHeldBy(std::nullopt);
        return;
    }
    sourcesState(appModel).setSlackStatus(QStringLiteral("Connecting\u2026"));
    TaskHandle handle;
    sourcesState(appModel).slackTask = handle;
    [](ModelPointer model, TaskHandle h, QString userToken, QString appToken, bool lease) -> QCoro::Task<> {
        if (model)
            co_await slack::runSlackConnection(*model, std::move(userToken), std::move(appToken), lease,
                                           h.token());
        h.markFinished();
    }(ModelPointer(&appModel), handle, userToken, appToken, afterLease);
}

} // namespace brx
