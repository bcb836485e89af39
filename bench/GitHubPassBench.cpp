// The main-thread work of the GitHub step of the cycle on a list of a year of
// mail (5,000 cards): 100 pull requests wait for the user's review and 40 of
// the user's own pull requests are open (20 nobody reviewed yet, 20 with
// changes requested). The fake GitHub answers from a thread of its own, and
// the network layer works on its own thread, so what is timed is the CPU
// time of the main thread alone. Budget: 30 ms for a pass.
//
// Counters: `requests` the requests of the timed pass. The first pass reads
// everything; the steady pass follows once every review card has its
// details, when nothing changed on GitHub (budget: 4 requests).

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "shell/SyncCycles.h"
#include "state/Preferences.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"

#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

constexpr int kReviewRequests = 100;
constexpr int kAwaited = 20;
constexpr int kChangesRequested = 20;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QByteArray searchItem(int number, const char* author) {
    return QStringLiteral(R"({"id":%1,"number":%1,"title":"Change %1","html_url":"https://github.com/acme/app/pull/%1",)"
                          R"("user":{"login":"%2","avatar_url":"https://avatars.example/%2"},)"
                          R"("repository_url":"https://api.github.com/repos/acme/app","updated_at":"2025-05-10T09:00:00Z"})")
        .arg(number)
        .arg(QLatin1String(author))
        .toUtf8();
}

QByteArray search(int first, int count, const char* author) {
    QByteArray items;
    for (int n = first; n < first + count; ++n)
        items += (items.isEmpty() ? "" : ",") + searchItem(n, author);
    return "{\"total_count\":" + QByteArray::number(count) + ",\"incomplete_results\":false,\"items\":[" + items + "]}";
}

QByteArray pull(int number) {
    return QStringLiteral(R"({"number":%1,"changed_files":12,"additions":340,"deletions":25,"head":{"sha":"s%1","ref":"b%1"},)"
                          R"("user":{"login":"ann"},"requested_reviewers":[{"login":"bo"}],"requested_teams":[],)"
                          R"("created_at":"2025-05-08T09:00:00Z","updated_at":"2025-05-10T09:00:00Z","state":"open"})")
        .arg(number)
        .toUtf8();
}

// The fake GitHub, made, answering and gone on a thread of its own.
struct GitHubOnItsOwnThread {
    QThread thread;
    QObject anchor;
    std::unique_ptr<FakeHttpServer> server;

    GitHubOnItsOwnThread() {
        thread.start();
        anchor.moveToThread(&thread);
        onThread([this] {
            server = std::make_unique<FakeHttpServer>();
            server->on("GET", QStringLiteral("/github/search/issues"), [](const FakeHttpServer::Request& r) {
                const QString q = r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
                if (q.contains(QStringLiteral("review-requested:")))
                    return Reply::json(200, search(1, kReviewRequests, "dana"));
                if (q.contains(QStringLiteral("review:none")))
                    return Reply::json(200, search(1001, kAwaited, "ann"));
                return Reply::json(200, search(2001, kChangesRequested, "ann"));
            });
            for (int n = 1; n <= kReviewRequests; ++n) {
                server->on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n), Reply::json(200, pull(n)));
                server->on("GET", QStringLiteral("/github/repos/acme/app/commits/s%1/check-runs").arg(n),
                           Reply::json(200, R"({"check_runs":[{"status":"completed","conclusion":"success"},)"
                                            R"({"status":"completed","conclusion":"failure"}]})"));
            }
            for (int n = 1001; n < 1001 + kAwaited; ++n) {
                server->on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n), Reply::json(200, pull(n)));
                server->on("GET", QStringLiteral("/github/repos/acme/app/issues/%1/events").arg(n),
                           Reply::json(200, R"([{"event":"review_requested","created_at":"2025-05-09T09:00:00Z"}])"));
            }
            for (int n = 2001; n < 2001 + kChangesRequested; ++n) {
                server->on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1").arg(n), Reply::json(200, pull(n)));
                server->on("GET", QStringLiteral("/github/repos/acme/app/pulls/%1/reviews").arg(n),
                           Reply::json(200, QStringLiteral(R"([{"user":{"login":"bo"},"state":"CHANGES_REQUESTED",)"
                                                           R"("commit_id":"s%1","body":"Please split it",)"
                                                           R"("submitted_at":"2025-05-10T08:00:00Z"}])")
                                                .arg(n)
                                                .toUtf8()));
            }
            server->on("GET", QStringLiteral("/github/user/repos"), Reply::json(200, R"([{"full_name":"acme/app"}])"));
        });
    }
    ~GitHubOnItsOwnThread() {
        onThread([this] { server.reset(); });
        thread.quit();
        thread.wait();
    }
    template <class F> void onThread(F f) { QMetaObject::invokeMethod(&anchor, f, Qt::BlockingQueuedConnection); }
    std::size_t requests() {
        std::size_t n = 0;
        onThread([&] { n = server->requests().size(); });
        return n;
    }
    QUrl baseUrl() {
        QUrl url;
        onThread([&] { url = server->baseUrl(); });
        return url;
    }
};

void BM_GitHubPassOnAYearOfMail(benchmark::State& state) {
    const bool steady = state.range(0) != 0;
    GitHubOnItsOwnThread github;
    test::ModelWorld world;
    HttpClient http;
    AppModel::Env env = world.env();
    env.endpoints = Endpoints::under(github.baseUrl());
    env.http = &http;
    AppModel model(env);
    bench::fillUserSized(model, bench::kYearOfMail);
    test::setNow(model, bench::kUserSizedNow);
    model.core().savingStopped = true;
    model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    model.sources().mutateSecrets([](TextMap<QString>& s) { s[QStringLiteral("github_token")] = QStringLiteral("ghp_bench"); });

    // Every review card gets its details ten a pass: the steady state is
    // reached once a pass asks for no more of them.
    const std::vector<Loop> start = model.core().loops();
    if (steady)
        for (std::size_t before = 0, now = 1; before != now;) {
            before = github.requests();
            test::finish(shell::syncGitHub(model));
            now = github.requests();
            if (now - before <= 4)
                break;
        }
    double requests = 0;
    for (auto _ : state) {
        if (!steady) {
            // As first read: no review card, nothing checked (the fix
            // repositories stay known after the first iteration).
            model.core().setLoops(start);
            model.agents().awaitedChecked.clear();
            model.agents().changesChecked.clear();
            model.agents().awaitedNotYet.clear();
        }
        const std::size_t before = github.requests();
        const double cpu = threadSeconds();
        test::finish(shell::syncGitHub(model));
        state.SetIterationTime(threadSeconds() - cpu);
        requests = double(github.requests() - before);
    }
    state.counters["requests"] = requests;
}
BENCHMARK(BM_GitHubPassOnAYearOfMail)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
