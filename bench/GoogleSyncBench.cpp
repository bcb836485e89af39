// One Google sync pass over an inbox of 500 new messages (two to a thread),
// the decisions server answering at once: the CPU the app spends (the fake
// server runs on a thread of its own and its time is left out), the requests
// it makes and the longest the main thread went without returning to its
// event loop. A second benchmark reads inboxes of 100 to 2,000 messages with
// no cap on how many are read, to show the cost per message stays flat.
#include "foundation/Keychain.h"
#include "google/GoogleConnect.h"
#include "shell/GoogleSync.h"
#include "triage/InboxRead.h"
#include "google/MailReads.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "ui/Notifier.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ServerThread.h"
#include "bench/QtBenchMain.h"

#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

const QString kOwner = QStringLiteral("me@firm.example");
constexpr qint64 kNowUnix = 1778307200; // the fake clock's start
constexpr int kPassMessages = 500;

using test::cpuSeconds;

// The fake Gmail and decisions server, made, filled and run on its own
// thread.
struct MailServer : test::ServerThread {
    test::FakeMailbox* mailbox = nullptr;

    explicit MailServer(int messages)
        : ServerThread([](test::FakeHttpServer& s) {
              test::serveDecisions(s, QStringLiteral("/openai/v1/decisions"));
          }) {
        run([this, messages] {
            mailbox = new test::FakeMailbox(*server, kOwner);
            for (int i = 0; i < messages; ++i) {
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
    ~MailServer() {
        run([this] { delete mailbox; });
    }
};

// The app of one connected account reading from the fake server.
struct SyncWorld : test::ModelOfServer {
    std::shared_ptr<GoogleAuth> auth;

    explicit SyncWorld(const MailServer& served) : ModelOfServer(served) {
        model->core().mutatePrefs([](Preferences& p) { p.googleAccounts = {kOwner}; });
        model->sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        model->list().notifier->deliver = [](const Notifier::Notification&) {};
        auth = google::makeGoogleAuth(*model);
        // Pacing waits on the clock, which is fake here and never moves; what
        // it costs is measured by its own tests.
        auth->paced = false;
        auth->setTokens(GoogleAuth::Tokens{QStringLiteral("access"), QStringLiteral("refresh"),
                                           Timestamp::fromUnixSeconds(double(kNowUnix) + 3600)});
        GoogleAccount account;
        account.auth = auth;
        account.email = kOwner;
        account.aliasesReadAt = model->core().exactNow;
        model->sources().setGoogleAccounts({account});
    }
};

// The app's CPU, the requests and the messages read of one measured stretch.
struct Measured {
    double appCpuMs = 0;
    double requests = 0;
    double read = 0;
    void report(benchmark::State& state) const {
        state.counters["app_cpu_ms"] = appCpuMs;
        state.counters["requests"] = requests;
        state.counters["requests_per_read"] = read > 0 ? requests / read : 0;
        state.counters["app_cpu_us_per_read"] = read > 0 ? appCpuMs * 1000.0 / read : 0;
    }
};

template <class Work> Measured measure(MailServer& served, SyncWorld& app, Work work) {
    const double serverStart = served.cpu();
    const double requestsStart = served.requests();
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    Measured m;
    m.appCpuMs = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - (served.cpu() - serverStart)) * 1000.0;
    m.requests = served.requests() - requestsStart;
    m.read = double(app.model->sources().processedIDs.count());
    return m;
}

void BM_SyncPassOverNewMail(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        MailServer served(kPassMessages);
        SyncWorld app(served);
        AppModel& model = *app.model;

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

        const Measured m = measure(served, app, [&] {
            if (measureTurns) {
                sinceTurn.start();
                turns.start();
            }
            test::finish(google::syncGoogleAccount(model, app.auth));
            turns.stop();
        });

        state.PauseTiming();
        state.counters["cards"] = double(model.core().loops().size());
        state.counters["processed"] = m.read;
        if (measureTurns)
            state.counters["longest_stretch_ms"] = double(longestMs);
        else
            m.report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncPassOverNewMail)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The inbox read of an inbox of `state.range(0)` new messages, all of them
// read.
void BM_InboxReadUncapped(benchmark::State& state) {
    const int messages = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MailServer served(messages);
        SyncWorld app(served);
        MailScan scan = google::mailScan(std::nullopt, app.model->core().exactNow);
        scan.inboxMax = messages;
        state.ResumeTiming();

        const Measured m = measure(served, app, [&] {
            test::finish(google::readInbox(*app.model, app.auth, app.model->env().endpoints.gmail, kOwner, scan));
        });

        state.PauseTiming();
        state.counters["cards"] = double(app.model->core().loops().size());
        m.report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InboxReadUncapped)->Arg(100)->Arg(500)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
