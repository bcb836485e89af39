/*
 * Drives the model's background tasks on a fake clock and over local sockets: the sleep they wait
 * on, their delays and periods, the tick, the hook server and the Slack connection. The timing
 * tests put their own work into taskBeats before startTasks and then advance the clock. The
 * network tests call the start functions directly and read the status texts and handles these
 * leave in the model. Cancelled waits and socket traffic move on through the event loop, so those
 * tests have to run it before they look at the result.
 */
#include "shell/Tasks.h"
#include "foundation/Clock.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"

#include "foundation/Endpoints.h"
#include "foundation/Keychain.h"
#include "foundation/TaskHandle.h"
#include "slack/SlackClient.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

TEST(TasksTest, SleepsEndWhenTheirTimeHasPassedOrTheirTokenIsCancelled) {
    test::FakeClock clock;
    CancelToken token;
    std::vector<std::pair<int, bool>> ended;
    // The task returned here is dropped, which is fine because a QCoro task starts at once and
    // runs on without its handle. The lambda itself must outlive the sleeps, since its captures
    // are reached through it after each resume. The recorded flag is the sleep's result: true for
    // time passed, false for cancelled.
    auto sleeper = [&](int n, double seconds, CancelToken t) -> QCoro::Task<> {
        ended.emplace_back(n, co_await sleepFor(clock, seconds, t));
    };
    sleeper(1, 10, token);
    sleeper(2, 5, CancelToken());
    // Five seconds end sleep 2 exactly on its time, while sleep 1 still has five to go and is left
    // for the cancel.
    clock.advance(5);
    EXPECT_EQ(ended, (std::vector<std::pair<int, bool>>{{2, true}}));
    token.cancel();
    EXPECT_EQ(ended.size(), 1u) << "a cancelled wait ends through the event loop, not inside cancel()";
    // Runs the queued end of sleep 1, which then records false.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.back(), std::make_pair(1, false));
    clock.advance(10); // the old time-out finds its wait ended
    EXPECT_EQ(ended.size(), 2u);
    sleeper(3, 1, token); // already cancelled: at once
    EXPECT_EQ(ended.back(), std::make_pair(3, false));
}

TEST(TasksTest, EachTaskKeepsItsDelayAndItsPeriodCountedFromTheEndOfItsWork) {
    test::ModelWorld world;
    auto model = makeModel(world.env());
    test::FakeClock& clock = world.clock;
    // Log times are taken relative to this start, so the expected list can hold plain seconds.
    const double t0 = clock.continuousNow();
    std::vector<std::pair<QString, double>> log;
    auto note = [&](const char* what) { log.emplace_back(QString::fromLatin1(what), clock.continuousNow() - t0); };
    int ticks = 0;
    // The beats are replaced before startTasks because the service start and the first tick
    // already run inside that call.
    taskBeats(*model).menuBarCheck = [&](AppModel&) -> QCoro::Task<> {
        note("menu");
        co_return;
    };
    taskBeats(*model).serviceStart = [&](AppModel&) -> QCoro::Task<> {
        note("services");
        co_return;
    };
    taskBeats(*model).tick = [&](AppModel&) -> QCoro::Task<> {
        ++ticks;
        co_return;
    };
    taskBeats(*model).syncPass = [&](AppModel&) -> QCoro::Task<> {
        note("sync");
        // This pass is made slow to tell a period counted from the end of the work from one
        // counted from its start: it ends at 52 and the next begins at 112, 60 seconds later, not
        // at 62.
        co_await sleepFor(clock, 50); // a slow pass
        note("sync done");
    };
    taskBeats(*model).trackers = [&](AppModel&) -> QCoro::Task<> {
        note("trackers");
        co_return;
    };
    shell::startTasks(*model);
    EXPECT_EQ(listState(*model).tasks.size(), 5u);
    EXPECT_EQ(ticks, 1) << "the first tick does not wait";

    // A single jump must still wake each sleep at its own time and in order, including sleeps that
    // are only begun during the jump.
    clock.advance(200);
    // Sync runs from 2 to 52 and from 112 to 162; its next start, at 222, lies beyond the 200
    // seconds. Trackers come at 3 and 123, 120 apart, and would be next at 243. The menu check at
    // 8 has no second entry.
    const std::vector<std::pair<QString, double>> expected = {
        {"services", 0}, {"sync", 2}, {"trackers", 3}, {"menu", 8}, {"sync done", 52},
        {"sync", 112}, {"trackers", 123}, {"sync done", 162}};
    EXPECT_EQ(log, expected);
    // One tick at the start and one for each of the 200 seconds.
    EXPECT_EQ(ticks, 201);
    EXPECT_FALSE(listState(*model).tasks[0].isRunning()) << "the menu-bar check runs once";
    EXPECT_TRUE(listState(*model).tasks[2].isRunning());

    // Once the model is gone its tasks do nothing more.
    model.reset();
    // Counted after the model is gone. The next 300 seconds would cover the sync due at 222 and
    // the trackers due at 243, so a task that lived on would show in the log.
    const size_t before = log.size();
    const int ticksBefore = ticks;
    clock.advance(300);
    EXPECT_EQ(log.size(), before);
    EXPECT_EQ(ticks, ticksBefore);
}

TEST(TasksTest, TheTickRunsEverySecondForAnHourOneSecondAtATime) {
    // Many short sleeps in a row, each resumed from the clock while the model
    // moves its own clock: every wait's state must outlive its last use.
    test::ModelWorld world;
    auto model = makeModel(world.env());
    int ticks = 0;
    const auto nothing = [](AppModel&) -> QCoro::Task<> { co_return; };
    // The beats are filled in by position and the tick is the third, so reordering the members of
    // this struct would silently give the counter to another task.
    taskBeats(*model) = {nothing, nothing,
                         [&](AppModel& m) -> QCoro::Task<> {
                             ++ticks;
                             // The real tick runs inside the beat, which is what moves the model's
                             // own clock while the task's sleep is in use.
                             shell::tick(m);
                             co_return;
                         },
                         nothing, nothing};
    shell::startTasks(*model);
    // Steps of one second, not one jump of 3600, so that each sleep is resumed by an advance of
    // its own.
    for (int i = 0; i < 3600; ++i)
        world.clock.advance(1);
    // 3600 seconds plus the first tick, which does not wait.
    EXPECT_EQ(ticks, 3601);
    EXPECT_EQ(coreState(*model).exactNow, world.clock.now());
    // The tick beat refers to the local counter, which is destroyed before the model, so the tasks
    // are stopped while it still exists.
    shell::stopTasks(*model);
}

TEST(TasksTest, TheHookServerListensOnItsPortOrSaysWhyNot) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    EXPECT_EQ(agentsState(model).hookStatus(), "Starting\u2026");
    // The start reads the agents' hooks files: a home of their own.
    const QTemporaryDir agentHome;
    const Url agentHomeUrl(QUrl::fromLocalFile(agentHome.path()).toString());
    agentsState(model).agentHome = agentHomeUrl;

    QTcpServer holder; // another program holds the port
    // Port 0 lets the system pick a free port, and the open holder then keeps it taken for the
    // first start.
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    coreState(model).mutatePrefs([&](Preferences& p) { p.hookPort = holder.serverPort(); });
    test::finish(shell::startServices(model));
    EXPECT_TRUE(agentsState(model).hookStatus().startsWith(
        QStringLiteral("Couldn't listen on port %1: ").arg(holder.serverPort())))
        << agentsState(model).hookStatus().toStdString();
    // Being longer than the prefix shows that a reason follows the colon; its wording depends on
    // the system and is not compared.
    EXPECT_GT(agentsState(model).hookStatus().size(),
              QStringLiteral("Couldn't listen on port %1: ").arg(holder.serverPort()).size());
    EXPECT_FALSE(agentsState(model).hookServer);
    EXPECT_EQ(sourcesState(model).slackStatus(), "Not set up") << "the rest of the start goes on";

    // Read before the close, because a QTcpServer that no longer listens reports port 0.
    const quint16 port = holder.serverPort();
    holder.close();
    // A second model starts from a fresh state on the port just freed, and this time only the hook
    // server is started.
    OwnedModel secondOwned(world.env());
    AppModel& second = *secondOwned;
    agentsState(second).agentHome = agentHomeUrl;
    coreState(second).mutatePrefs([&](Preferences& p) { p.hookPort = port; });
    test::finish(shell::startHookServer(second));
    EXPECT_EQ(agentsState(second).hookStatus(), "Ready");
    ASSERT_TRUE(agentsState(second).hookServer);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    // The client socket makes progress only while the event loop runs, so the test spins it until
    // the condition holds instead of blocking.
    ASSERT_TRUE(test::spinUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    // The empty body is declared, so the request is complete as sent and the server need not wait
    // for more before it answers.
    client.write("POST /hooks/claude HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(test::spinUntil([&] { return client.bytesAvailable() > 0; }));
    EXPECT_TRUE(client.readAll().startsWith("HTTP/1.1 401")) << "a request without the hook token";
}

TEST(TasksTest, SlackRestartsWithBothTokensAndNeverRunsTwoSockets) {
    test::ModelWorld world;
    // The connection task asks Slack who the user is, and waits for the
    // answer.
    test::FakeHttpServer slack;
    // The answer never comes, so the connection task stays in its wait and the status holds at
    // connecting while the test looks at it.
    slack.on("GET", QStringLiteral("/slack/api/auth.test"), test::FakeHttpServer::Reply::hang());
    AppModelEnv env = world.env();
    env.endpoints = Endpoints::under(slack.baseUrl());
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    const QString user = QString(Keychain::slackUserToken);
    const QString app = QString(Keychain::slackAppToken);

    // Only the user token is there. Slack needs the app token too, so no task may be started.
    sourcesState(model).setSecrets({{user, "xoxp-1"}});
    shell::restartSlack(model, false);
    EXPECT_EQ(sourcesState(model).slackStatus(), "Not set up");
    EXPECT_FALSE(sourcesState(model).slackTask.has_value());

    sourcesState(model).setSecrets({{user, "xoxp-1"}, {app, "xapp-1"}});
    // An identity and a count of tries are planted as if left from an earlier connection, to show
    // that a restart clears both.
    sourcesState(model).slackIdentity = SlackClient::Identity{"U1", "T1", "https://x.slack.com"};
    sourcesState(model).slackCatchUpTries = 3;
    shell::restartSlack(model, false);
    EXPECT_EQ(sourcesState(model).slackStatus(), "Connecting\u2026");
    ASSERT_TRUE(sourcesState(model).slackTask.has_value());
    // A copy of the handle, kept because the restart below puts another one in the model. The copy
    // still tells what becomes of the old task.
    const TaskHandle first = *sourcesState(model).slackTask;
    EXPECT_FALSE(sourcesState(model).slackIdentity.has_value());
    EXPECT_EQ(sourcesState(model).slackCatchUpTries, 0);

    shell::restartSlack(model, true);
    EXPECT_TRUE(first.isCancelled());
    ASSERT_TRUE(sourcesState(model).slackTask.has_value());
    EXPECT_FALSE(sourcesState(model).slackTask->isCancelled());
    // Being cancelled and having ended are two steps: the old task ends only when the event loop
    // runs, so the test waits for it.
    EXPECT_TRUE(test::spinUntil([&] { return !first.isRunning(); })) << "the cancelled socket task has ended";
    EXPECT_TRUE(sourcesState(model).slackTask->isRunning());

    // A keychain that could not be read is no reason to drop the connection.
    const TaskHandle running = *sourcesState(model).slackTask;
    // Both tokens are marked as unreadable before the secrets are emptied. Without these marks the
    // empty set would look like the first case above, where a lacking token means not set up.
    unavailableSecrets(model) = {QStringLiteral("slack_user_token"), QStringLiteral("slack_app_token")};
    sourcesState(model).setSecrets({});
    shell::restartSlack(model, false);
    EXPECT_EQ(sourcesState(model).slackStatus(), "Connecting\u2026");
    EXPECT_FALSE(running.isCancelled());
}

} // namespace
} // namespace brx
