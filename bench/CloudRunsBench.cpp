// The cloud runs of fixes on a list of a year of mail (5,000 cards):
// - the periodic check of 20 Cursor runs in flight, each still going. The
//   fake Cursor answers from a thread of its own and the network layer works
//   on its own thread, so what is timed is the CPU time of the main thread
//   alone (budget: 5 ms for a check);
// - the start decision for one fix with two reporters, on a model that knows
//   1,000 people and has a history of 2,000 entries (budget: 0.5 ms).

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/Activity.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CloudRunChecks.h"
#include "trackers/CursorClient.h"
#include "trackers/StartDecision.h"

#include "tests/support/Async.h"
#include "tests/support/FakeCursor.h"
#include "tests/support/ModelEnv.h"

#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace brx {
namespace {

// Measures two steps of running fixes in the cloud on a user-sized model: checking runs that are
// under way, and deciding whether a fix may start. The check talks over HTTP to a fake Cursor that
// lives on a second thread, and the two sides meet through ids of the form bc-n and r-n. The
// decision benchmark needs no server and works on preferences, relationships and history filled in
// beforehand. This count sets both how many runs the fake knows and how many cards point at them,
// so the two stay in step.
constexpr int kRuns = 20;

// Reads the CPU clock of the calling thread, which stands still while that thread sleeps or waits.
// Both readings of a pair must come from the same thread. 1 s and 250,000,000 ns give 1.25.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The fake Cursor, made, answering and gone on a thread of its own.
struct CursorOnItsOwnThread {
    QThread thread;
    // Lives on the second thread and serves only as the target that calls are queued to.
    QObject anchor;
    std::unique_ptr<test::FakeCursor> cursor;

    CursorOnItsOwnThread() {
        thread.start();
        // Must come before the first onThread call. A blocking queued call to an object that still
        // belongs to the calling thread would deadlock.
        anchor.moveToThread(&thread);
        onThread([this] {
            cursor = std::make_unique<test::FakeCursor>();
            for (int n = 1; n <= kRuns; ++n)
                cursor->setRun(QStringLiteral("bc-%1").arg(n), QStringLiteral("r-%1").arg(n), {});
        });
    }
    ~CursorOnItsOwnThread() {
        // The fake is destroyed on the thread that made it, and while that thread's event loop
        // still runs. After quit() the blocking call would have nobody to serve it. The wait()
        // then makes sure the thread has ended before the QThread object goes.
        onThread([this] { cursor.reset(); });
        thread.quit();
        thread.wait();
    }
    // Returns only once f has run on the other thread, so f may capture the caller's locals by
    // reference, as base() does. It must not be called from that thread itself, which would then
    // wait for itself.
    template <class F> void onThread(F f) { QMetaObject::invokeMethod(&anchor, f, Qt::BlockingQueuedConnection); }
    QUrl base() {
        QUrl url;
        onThread([&] { url = cursor->base(); });
        return url;
    }
};

// Makes an open promise card with a GitHub issue and a Cursor run started an hour before the
// model's time. The number n ties the card to the run of the same number in the fake, so fix-3
// points at agent bc-3 and run r-3.
Loop fixWithRun(int n) {
    Loop l;
    l.id = QStringLiteral("fix-%1").arg(n);
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.isDemo = false;
    l.title = QStringLiteral("Fix the export %1").arg(n);
    l.receivedAt = bench::kUserSizedNow - 3600;
    PromiseRef promise;
    promise.fixes = CustomerReport::bug;
    promise.issue = FiledIssue{FiledIssue::Tracker::github, QStringLiteral("#%1").arg(n),
                               Url(QStringLiteral("https://github.com/acme/app/issues/%1").arg(n)), std::nullopt, std::nullopt};
    CloudRun run;
    run.lane = CloudLane::cursorAPI;
    run.agentName = QStringLiteral("Cursor");
    run.startedAt = bench::kUserSizedNow - 3600;
    run.repo = QStringLiteral("acme/app");
    run.cursorAgent = QStringLiteral("bc-%1").arg(n);
    run.cursorRun = QStringLiteral("r-%1").arg(n);
    promise.cloudRun = run;
    l.promise = promise;
    return l;
}

void BM_CheckCloudRunsInFlight(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the model and the HTTP client that talk
    // to it.
    CursorOnItsOwnThread cursor;
    trackers::setCursorAPIBase(cursor.base());
    test::ModelWorld world;
    HttpClient http;
    AppModel::Env env = world.env();
    // The model gets a plain pointer, so the client is declared before the model and outlives it.
    env.http = &http;
    AppModel model(env);
    bench::fillUserSized(model, bench::kYearOfMail);
    test::setNow(model, bench::kUserSizedNow);
    model.core().savingStopped = true;
    model.sources().mutateSecrets([](TextMap<QString>& s) { s[QString(Keychain::cursorApiKey)] = QStringLiteral("ck"); });
    for (int n = 1; n <= kRuns; ++n)
        model.addLoop(fixWithRun(n));
    for (auto _ : state) {
        const double cpu = threadSeconds();
        test::finish(trackers::checkCloudRuns(model, QStringLiteral("ghp")));
        // With UseManualTime the benchmark reports this figure instead of wall time, so waiting
        // for the fake's answers does not count.
        state.SetIterationTime(threadSeconds() - cpu);
    }
}
BENCHMARK(BM_CheckCloudRunsInFlight)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartDecisionForOneReport(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    bench::fillUserSized(model, bench::kYearOfMail);
    test::setNow(model, bench::kUserSizedNow);
    model.core().savingStopped = true;
    const FixTracker tracker{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};
    model.core().mutatePrefs([&](Preferences& p) {
        FixAutoStart s;
        s.isOn = true;
        s.agent = CodingAgent::cursor;
        // Four earlier starts, at 0, 1, 2 and 3 hours before the model's time.
        for (int i = 0; i < 4; ++i)
            s.starts.push_back(bench::kUserSizedNow - 3600 * i);
        // The key is built from the same tracker and id that the timed call passes, so that the
        // decision finds these settings.
        p.fixAutoStart[trackers::autoStartKey(tracker.tracker, tracker.id)] = s;
        p.fixTracker = tracker;
        for (int i = 0; i < 200; ++i)
            p.priorityPeople.push_back(QStringLiteral("first%1@example.com").arg(i));
    });
    model.sources().mutateSecrets([](TextMap<QString>& s) { s[QString(Keychain::cursorApiKey)] = QStringLiteral("ck"); });
    model.list().mutateRelationships([](TextMap<Relationship>& all) {
        for (int i = 0; i < 1000; ++i) {
            Relationship r;
            r.answered = 1;
            all[QStringLiteral("person%1@customer.com").arg(i)] = r;
        }
    });
    model.list().mutateActivity([](std::vector<Activity>& all) {
        for (int i = 0; i < 2000; ++i) {
            Activity entry;
            entry.kind = Activity::Kind::replied;
            entry.slack = SlackRef{};
            entry.slack->sender = QStringLiteral("U%1").arg(i);
            all.push_back(entry);
        }
    });
    Loop fix = fixWithRun(1);
    // The helper attaches a run, which is taken off again because the decision is about a fix that
    // has not started yet.
    fix.promise->cloudRun = std::nullopt;
    std::vector<FixReporter> reporters(2);
    reporters[0].name = QStringLiteral("Dana Reyes");
    // Matches the last of the 1,000 relationships added above, one with an answer on record.
    reporters[0].email = QStringLiteral("person999@customer.com");
    reporters[0].gmail = FixThread{std::nullopt, QStringLiteral("t"), QStringLiteral("Broken"), std::nullopt, std::nullopt};
    reporters[0].senderConfirmed = true;
    reporters[1].name = QStringLiteral("Sam");
    reporters[1].slack = SlackRef{};
    // This reporter has no email and is known only by a Slack sender. U1999 is the last of the
    // 2,000 history entries, so a search from the front passes 1,999 others first.
    reporters[1].slack->sender = QStringLiteral("U1999");
    for (auto _ : state) {
        auto refusal = trackers::autoStartRefusal(model, fix, reporters, tracker.tracker, tracker.id);
        benchmark::DoNotOptimize(refusal);
    }
}
BENCHMARK(BM_StartDecisionForOneReport)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
