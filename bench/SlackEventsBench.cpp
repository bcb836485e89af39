// A thousand Slack socket events taken by one connected model: direct
// messages from a few people, channel messages of the user's team that are
// not for the user, and edits of earlier messages, the AI and the Slack Web
// API answering at once (the fake server runs on a thread of its own and its
// time is left out), with 1, 10 or 100 events to a read of the socket.
// Measured: the longest the main thread went without returning to its event
// loop, the cards and left-out entries made and the requests sent. A second
// benchmark feeds events that the gates drop (channel messages not for the
// user, bot messages, notices such as "channel_join"): their cost per event
// and the requests they made.
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/SlackMessageEvent.h"
#include "platform/FreedMemory.h"
#include "ui/Notifier.h"
#include "slack/SlackClient.h"
#include "slack/SlackConnection.h"
#include "tests/slack/SlackMessageWorld.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ServerThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace brx {
namespace {

constexpr int kEvents = 1000;
// The people who write to the user directly, each in a conversation of
// their own, and the channels the user is in.
constexpr int kWriters = 5;
constexpr int kChannels = 4;
// Ids of the user's teammates in the channels (the people directory learns
// them only when a message concerns the user, so never here).
constexpr int kTeammates = 20;

using test::cpuSeconds;

// The fake Slack Web API, decisions and responses server, on its own
// thread.
struct SlackServer : test::ServerThread {
    SlackServer() : ServerThread(fill) {}

    // The Slack Web API reads among its requests.
    double slackReads() {
        int count = 0;
        run([&] { count = server->count(test::kUsersInfo) + server->count(test::kConversationsInfo); });
        return double(count);
    }

    static void fill(test::FakeHttpServer& server) {
        test::serveDecisions(server, test::kDecisions);
        server.on("POST", test::kResponses, test::draftAnswer(QStringLiteral("Sure, I'll look at it today.")));
        server.on("GET", test::kUsersInfo, [](const test::FakeHttpServer::Request& r) {
            const QString id = r.query.queryItemValue("user", QUrl::FullyDecoded);
            const QString email = id.toLower() + QStringLiteral("@firm.example");
            return test::slackPerson(id, QStringLiteral("Person ") + id, email, QStringLiteral("Europe/Paris"));
        });
        server.on("GET", test::kConversationsInfo, [](const test::FakeHttpServer::Request& r) {
            const QString id = r.query.queryItemValue("channel", QUrl::FullyDecoded);
            return test::slackChannel(id, QStringLiteral("team-") + id.toLower(), false);
        });
    }
};

// The app of a user (U1 of team T1) connected to Slack, with their own
// OpenAI key and data sharing agreed, reading from the fake server.
struct SlackApp : test::ModelOfServer {
    explicit SlackApp(const SlackServer& served) : ModelOfServer(served) {
        model->sources().setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp-bench")},
                                     {QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        model->sources().slackIdentity = SlackClient::Identity{"U1", "T1", "https://t1.slack.com/"};
        model->core().exactNow = world.clock.now();
        model->list().notifier->deliver = [](const Notifier::Notification&) {};
    }

    // A Slack ts `seconds` before now, made unique by `n`.
    QString tsAgo(double seconds, int n) const {
        return QString::number(model->core().exactNow.unixSeconds() - seconds + n * 0.000001, 'f', 6);
    }

    // Hands the events to the socket's entry, `perRead` to a turn of the
    // event loop as one read of the socket delivers its frames, each in a
    // task of its own, and runs the loop until all are handled (waits of no
    // time end on the way).
    void take(const std::vector<SlackMessageEvent>& events, int perRead) {
        int handled = 0;
        std::size_t next = 0;
        QTimer feed;
        feed.setInterval(0);
        QObject::connect(&feed, &QTimer::timeout, [&] {
            for (int i = 0; i < perRead && next < events.size(); ++i, ++next)
                handOff(
                    [](AppModel& m, SlackMessageEvent e, int& count) -> QCoro::Task<> {
                        co_await slack::takeSlackEvent(m, std::move(e));
                        ++count;
                    }(*model, events[next], handled),
                    "Slack event");
            if (next == events.size())
                feed.stop();
        });
        feed.start();
        while (handled < int(events.size())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            world.clock.advance(0);
        }
    }
};

// A message of `user`, of the user's own team.
SlackMessageEvent message(const QString& channel, const QString& type, const QString& user, const QString& ts,
                          const QString& text) {
    SlackMessageEvent e = test::slackMessage(channel, type, ts, text);
    e.user = user;
    return e;
}

QString writer(int n) { return QStringLiteral("U%1").arg(2 + n % kWriters); }
QString directChannel(int n) { return QStringLiteral("D%1").arg(n % kWriters); }
QString channel(int n) { return QStringLiteral("C%1").arg(n % kChannels); }
QString teammate(int n) { return QStringLiteral("U%1").arg(100 + n % kTeammates); }

// A channel message of the user's team that is not for the user: no mention
// of them, none of their names, in no thread of theirs.
SlackMessageEvent channelChatter(const SlackApp& app, int n) {
    const QString text = n % 2 ? QStringLiteral("The build is green again, thanks <@%1>.").arg(teammate(n + 1))
                               : QStringLiteral("Lunch at noon? The usual place.");
    SlackMessageEvent e = message(channel(n), QStringLiteral("channel"), teammate(n), app.tsAgo(3600 - n, n), text);
    if (n % 5 == 0)
        e.threadTs = app.tsAgo(7200, n);
    return e;
}

// The mix of the first benchmark, in the order the socket delivers it: of
// every ten events four direct messages (the people in turn, every other
// round of them asking a question), four channel messages not for the user
// and two edits of an earlier message of either kind.
std::vector<SlackMessageEvent> mixedEvents(const SlackApp& app) {
    std::vector<SlackMessageEvent> events;
    std::vector<SlackMessageEvent> earlier;
    events.reserve(kEvents);
    int direct = 0;
    for (int n = 0; int(events.size()) < kEvents; ++n) {
        const int slot = n % 10;
        if (slot < 4) {
            const int k = direct++;
            const QString text = (k / kWriters) % 2
                                     ? QStringLiteral("Could you send me the figures for %1 before Friday?").arg(n)
                                     : QStringLiteral("Thanks, the notes of meeting %1 are in the folder.").arg(n);
            events.push_back(message(directChannel(k), QStringLiteral("im"), writer(k), app.tsAgo(3600 - n, n), text));
            earlier.push_back(events.back());
        } else if (slot < 8) {
            events.push_back(channelChatter(app, n));
            earlier.push_back(events.back());
        } else {
            const SlackMessageEvent& edited = earlier[std::size_t(n * 7) % earlier.size()];
            SlackMessageEvent e = edited;
            e.subtype = QStringLiteral("message_changed");
            e.ts = app.tsAgo(3600 - n, n);
            e.editedTs = edited.ts;
            e.previousText = edited.text;
            e.text = edited.text + QStringLiteral(" (edited)");
            events.push_back(e);
        }
    }
    return events;
}

// Events every gate drops before any Slack read, a third of each kind.
std::vector<SlackMessageEvent> droppedEvents(const SlackApp& app, int count) {
    std::vector<SlackMessageEvent> events;
    events.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n) {
        if (n % 3 == 0) {
            events.push_back(channelChatter(app, n));
        } else if (n % 3 == 1) {
            SlackMessageEvent e = message(directChannel(n), QStringLiteral("im"), teammate(n), app.tsAgo(3600 - n, n),
                                          QStringLiteral("Deploy %1 finished: can you check it?").arg(n));
            e.botId = QStringLiteral("B%1").arg(n % 3);
            events.push_back(e);
        } else {
            SlackMessageEvent e = message(channel(n), QStringLiteral("channel"), teammate(n), app.tsAgo(3600 - n, n),
                                          QStringLiteral("<@%1> has joined the channel").arg(teammate(n)));
            e.subtype = QStringLiteral("channel_join");
            events.push_back(e);
        }
    }
    return events;
}

// The longest stretch between two turns of the main event loop while `work`
// runs, in milliseconds.
template <class Work> qint64 longestStretch(Work work) {
    QElapsedTimer sinceTurn;
    qint64 longestMs = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { longestMs = std::max(longestMs, sinceTurn.restart()); });
    sinceTurn.start();
    turns.start();
    work();
    turns.stop();
    return std::max(longestMs, sinceTurn.elapsed());
}

// `state.range(0)`: the events that come off the socket in one read.
void BM_ThousandMixedEvents(benchmark::State& state) {
    const int perRead = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SlackServer served;
        SlackApp app(served);
        const std::vector<SlackMessageEvent> events = mixedEvents(app);
        state.ResumeTiming();

        const qint64 longestMs = longestStretch([&] { app.take(events, perRead); });

        state.PauseTiming();
        AppModel& model = *app.model;
        state.counters["longest_stretch_ms"] = double(longestMs);
        state.counters["cards"] = double(model.core().loops().size());
        state.counters["left_out"] = double(model.sources().leftOut().size());
        state.counters["requests"] = served.requests();
        state.counters["slack_reads"] = served.slackReads();
        state.counters["retries_queued"] = double(model.sources().slackToRetry.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandMixedEvents)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EventsDroppedByTheGates(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        SlackServer served;
        SlackApp app(served);
        // The user's own names were read with the first channel message of
        // the run (one read a run, counted by the first benchmark).
        app.model->sources().slackOwnNames = TextList{QStringLiteral("Sam"), QStringLiteral("Sam Real")};
        const std::vector<SlackMessageEvent> events = droppedEvents(app, count);
        const double requestsStart = served.requests();
        const double serverStart = served.cpu();
        const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        state.ResumeTiming();

        app.take(events, 1);

        state.PauseTiming();
        const double appCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - (served.cpu() - serverStart);
        state.counters["app_cpu_us_per_event"] = appCpu * 1e6 / count;
        state.counters["requests"] = served.requests() - requestsStart;
        state.counters["cards"] = double(app.model->core().loops().size());
        state.counters["left_out"] = double(app.model->sources().leftOut().size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EventsDroppedByTheGates)->Arg(300)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The process's first requests load the network layer and its first
// messages build the text rules, which the app does at start-up, long
// before a burst of Slack events: a short pass does it before the measured
// ones.
void warmUp() {
    SlackServer served;
    SlackApp app(served);
    std::vector<SlackMessageEvent> events = mixedEvents(app);
    events.resize(50);
    app.take(events, 1);
}

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    brx::keepFreedMemoryForReuse(); // as the app's main does
    QCoreApplication app(argc, argv);
    brx::warmUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
