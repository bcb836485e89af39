// One scan of an account's sent mail for written promises: 50 sent messages
// to different people, each with two promise sentences (every tenth with a
// long body), the decisions server confirming every promise at once (the
// fake server runs on a thread of its own and its time is left out).
// Measured: the longest the main thread went without returning to its event
// loop (a timer every 5 ms records the longest gap between its ticks), the
// app's CPU, the requests and the cards made.
#include "foundation/Keychain.h"
#include "google/GmailClient.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServerThread.h"
#include "triage/WrittenPromises.h"
#include "bench/QtBenchMain.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

const QString kOwner = QStringLiteral("me@firm.example");
constexpr qint64 kNowUnix = 1778307200; // the fake clock's start
constexpr int kSent = 50;
constexpr int kProbeMs = 5;

using test::cpuSeconds;

QString body(int i) {
    QString text = QStringLiteral("Thanks for the call about plan %1. I'll send you the figures by Friday. "
                                  "I'll also check the budget with finance and get back to you.")
                       .arg(i);
    if (i % 10 == 0)
        for (int k = 0; k < 60; ++k)
            text += QStringLiteral(" Notes from the meeting, point %1, with the numbers we discussed.").arg(k);
    return text;
}

// The fake Gmail and decisions server, made, filled and run on its own
// thread.
struct SentServer : test::ServerThread {
    test::FakeMailbox* mailbox = nullptr;

    SentServer()
        : ServerThread([](test::FakeHttpServer& s) {
              s.on("POST", QStringLiteral("/openai/v1/decisions"), [](const test::FakeHttpServer::Request& r) {
                  QJsonArray answers;
                  for (const QJsonValue& q : r.json().value("questions").toArray())
                      answers.append(QJsonObject{{"type", "predicate"},
                                                 {"name", q.toObject().value("name").toString()},
                                                 {"probability", 0.9}});
                  return test::FakeHttpServer::Reply::json(
                      200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
              });
          }) {
        run([this] {
            mailbox = new test::FakeMailbox(*server, kOwner);
            for (int i = 0; i < kSent; ++i)
                mailbox->add(test::FakeMail{QStringLiteral("s%1").arg(i), QStringLiteral("t%1").arg(i), kOwner,
                                            QStringLiteral("Person %1 <p%1@acme.example>").arg(i),
                                            QStringLiteral("Plan %1").arg(i), body(i), kNowUnix - 3600 - i * 600,
                                            {QStringLiteral("SENT")}, {}, QStringLiteral("text/plain")});
        });
    }
    ~SentServer() {
        run([this] { delete mailbox; });
    }
};

// The app of one connected account reading from the fake server, its
// requests unpaced.
struct SentWorld : test::ModelOfServer {
    GoogleAccount account;

    explicit SentWorld(const SentServer& served) : ModelOfServer(served) {
        model->sources().setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        model->core().exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        account = test::googleAccount(*model, kOwner, true);
        model->sources().setGoogleAccounts({account});
    }
};

void BM_ScanOfFiftySentMessages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SentServer served;
        SentWorld app(served);
        const GmailClient gmail(app.account.auth, app.model->env().endpoints.gmail);
        QElapsedTimer sinceTick;
        qint64 longestMs = 0;
        QTimer probe;
        probe.setInterval(kProbeMs);
        QObject::connect(&probe, &QTimer::timeout, [&] { longestMs = std::max(longestMs, sinceTick.restart()); });
        const double serverStart = served.cpu();
        const double requestsStart = served.requests();
        const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        state.ResumeTiming();

        sinceTick.start();
        probe.start();
        test::finish(triage::readWrittenPromises(*app.model, gmail, kOwner));
        probe.stop();

        state.PauseTiming();
        longestMs = std::max(longestMs, sinceTick.elapsed());
        state.counters["longest_gap_ms"] = double(longestMs);
        state.counters["app_cpu_ms"] =
            (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart - (served.cpu() - serverStart)) * 1000.0;
        state.counters["requests"] = served.requests() - requestsStart;
        state.counters["cards"] = double(app.model->core().loops().size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanOfFiftySentMessages)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
