// One Google sync pass over an inbox of 500 new messages, the decisions
// server answering at once: the CPU the app spends (the fake server runs on
// a thread of its own and its time is left out) and the longest the main
// thread went without returning to its event loop.
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "google/GoogleSync.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "shell/Notifier.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace brx {
namespace {

const QString kOwner = QStringLiteral("me@firm.example");
constexpr qint64 kNowUnix = 1778307200; // the fake clock's start
constexpr int kMessages = 500;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The fake Gmail and decisions server, made, filled and run on its own
// thread.
struct ServerThread {
    QThread thread;
    QObject anchor;
    test::FakeHttpServer* server = nullptr;
    test::FakeMailbox* mailbox = nullptr;

    ServerThread() {
        thread.start();
        anchor.moveToThread(&thread);
        run([this] {
            server = new test::FakeHttpServer;
            mailbox = new test::FakeMailbox(*server, kOwner);
            test::serveDecisions(*server, QStringLiteral("/openai/v1/decisions"));
            for (int i = 0; i < kMessages; ++i) {
                const QString id = QStringLiteral("m%1").arg(i);
                mailbox->add(test::FakeMail{id, QStringLiteral("t%1").arg(i / 2),
                                            QStringLiteral("Person %1 <p%1@acme.example>").arg(i), kOwner,
                                            QStringLiteral("Plans %1").arg(i),
                                            i % 3 ? QStringLiteral("Here are the notes from the meeting.")
                                                  : QStringLiteral("Could you look at the numbers before Friday?"),
                                            kNowUnix - 3600 - i * 60, {QStringLiteral("INBOX")}, {},
                                            QStringLiteral("text/plain")});
            }
        });
    }
    ~ServerThread() {
        run([this] {
            delete mailbox;
            delete server;
        });
        thread.quit();
        thread.wait();
    }
    void run(std::function<void()> work) {
        QMetaObject::invokeMethod(&anchor, std::move(work), Qt::BlockingQueuedConnection);
    }
    double cpu() {
        double seconds = 0;
        run([&] { seconds = cpuSeconds(CLOCK_THREAD_CPUTIME_ID); });
        return seconds;
    }
};

void BM_SyncPassOverNewMail(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ServerThread served;
        test::ModelWorld world;
        HttpClient http{world.clock};
        AppModel::Env env = world.env();
        env.endpoints = Endpoints::under(served.server->baseUrl());
        env.http = &http;
        AppModel model(env);
        model.core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.dataSharingAgreedAt = Timestamp{1};
            p.googleAccounts = {kOwner};
        });
        model.sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        model.core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        model.list().notifier->deliver = [](const Notifier::Notification&) {};
        std::shared_ptr<GoogleAuth> auth = google::makeGoogleAuth(model);
        // Pacing waits on the clock, which is fake here and never moves; what
        // it costs is measured by its own tests.
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kOwner;
        account.aliasesReadAt = model.core().exactNow;
        model.sources().setGoogleAccounts({account});

        // The longest stretch between two turns of the main event loop. The
        // zero-time timer that measures it keeps the loop spinning, which costs
        // CPU of its own, so the pass is run twice: once measured for CPU with
        // no timer, once for the stretch.
        const bool measureTurns = state.range(0) == 1;
        QElapsedTimer sinceTurn;
        qint64 longestMs = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longestMs = std::max(longestMs, sinceTurn.restart());
        });
        state.ResumeTiming();

        const double serverStart = served.cpu();
        const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        if (measureTurns) {
            sinceTurn.start();
            turns.start();
        }
        test::finish(google::syncGoogleAccount(model, auth));
        turns.stop();
        const double appCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - (served.cpu() - serverStart);

        state.PauseTiming();
        state.counters["cards"] = double(model.core().loops().size());
        state.counters["processed"] = double(model.sources().processedIDs.count());
        if (measureTurns)
            state.counters["longest_stretch_ms"] = double(longestMs);
        else
            state.counters["app_cpu_ms"] = appCpu * 1000.0;
        model.core().savingStopped = true;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncPassOverNewMail)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
