// Filling the context index from a model of the size a user's list
// reaches: the first pass over 5,000 cards, 300 calendar events and 200
// recorded meetings (with the longest stall of the main thread meanwhile),
// a refresh when nothing changed (the main thread's work of one skipped
// pass), and one Gmail backfill batch of 20 messages written on the
// store's worker.
#include "bench/MainThreadGaps.h"
#include "bench/QtBenchMain.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextItemBuilders.h"
#include "context/ContextStore.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Measures how the context index is filled and refreshed from one large model. The model is built
// once and shared by the three benchmarks, while reset() gives it an empty store and index. A
// refresh reads the cards, events and recorded meetings through the model, and the backfill
// benchmark writes mail items straight to the store. Dates count back from this fixed time, which
// is also the model's own now, so the data is the same in each run.
const Timestamp kStart = Timestamp::fromUnixSeconds(1.7e9);

struct World {
    // Declared before the model, which is built from its environment, and so destroyed after it.
    test::ModelWorld world;
    std::unique_ptr<AppModel> model;
    std::shared_ptr<ContextStore> store;
    std::shared_ptr<ContextIndexState> index;
    std::vector<MeetingRecord> records;

    World() {
        model = std::make_unique<AppModel>(world.env());
        model->core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        std::vector<Loop> loops;
        for (int i = 0; i < 5000; ++i) {
            Loop card = test::loop(QStringLiteral("card-%1").arg(i));
            card.counterpart = QStringLiteral("Person %1").arg(i % 700);
            card.counterpartEmail = QStringLiteral("person%1@company%2.com").arg(i % 700).arg(i % 90);
            card.gist = QStringLiteral("About the quarterly numbers and the offsite, part %1").arg(i);
            // Cards lie ten minutes apart, so card-6 is an hour older than card-0.
            card.receivedAt = kStart - i * 600;
            loops.push_back(std::move(card));
        }
        model->core().setLoops(std::move(loops));
        std::vector<Meeting> meetings;
        for (int i = 0; i < 300; ++i) {
            Meeting m;
            m.id = QStringLiteral("event-%1").arg(i);
            m.title = QStringLiteral("Planning %1").arg(i % 40);
            m.start = kStart - i * 3600;
            m.end = m.start + 1800;
            m.attendees = {{QStringLiteral("Ann"), QStringLiteral("ann@x.com")}, {QStringLiteral("Bo"), QStringLiteral("bo@x.com")}};
            meetings.push_back(std::move(m));
        }
        model->core().setMeetings(std::move(meetings));
        for (int i = 0; i < 200; ++i) {
            MeetingRecord r;
            // Record n has the same title and start as event n, so the 200 records line up with
            // the first 200 events. They differ in length, 40 minutes against 30.
            r.id = QStringLiteral("record-%1").arg(i);
            r.title = QStringLiteral("Planning %1").arg(i % 40);
            r.start = kStart - i * 3600;
            r.end = r.start + 2400;
            r.attendees = {MeetingPerson{QStringLiteral("Ann"), QStringLiteral("ann@x.com")}};
            r.summary = MeetingSummary{{QStringLiteral("Decisions"), {QStringLiteral("Ship it"), QStringLiteral("Hire")}}};
            records.push_back(std::move(r));
        }
        model->core().exactNow = kStart;
        reset();
    }
    // Replaces the store and the index together, since the index is built on the store. The cards,
    // meetings and records stay as they are. A benchmark must read w.index and w.store again
    // afterwards, because the earlier objects are no longer the model's.
    void reset() {
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, world.clock);
        index = std::make_shared<ContextIndexState>(store);
        index->gateOverride = true;
        index->running = true;
        // Captures this, so the World must stay at one address for as long as the index may ask
        // for records. The static in world() sees to that. Each call copies all the records into
        // stamped ones.
        index->meetingRecords = [this]() -> QCoro::Task<std::vector<StampedMeetingRecord>> {
            co_return std::vector<StampedMeetingRecord>(records.begin(), records.end());
        };
        model->agents().contextIndex = index;
    }
};

World& world() {
    // Built on the first call, which the benchmarks make before their timed loops, so the setup
    // cost is not measured.
    static World w;
    return w;
}

void FirstPass(benchmark::State& state) {
    World& w = world();
    double longestGap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new index, later passes would find nothing changed and would time a skipped
        // refresh.
        w.reset();
        state.ResumeTiming();
        double gap = 0;
        bench::awaitWatchingMain(
            [](AppModel& m) -> QCoro::Task<bool> {
                co_await context::refreshContextIndex(m);
                co_return true;
            }(*w.model),
            gap);
        longestGap = std::max(longestGap, gap);
    }
    state.counters["main_longest_gap_ms"] = longestGap;
    // Counts the index of the last pass, since each reset starts another.
    state.counters["items"] = double(w.index->indexed.size());
}
BENCHMARK(FirstPass)->Unit(benchmark::kMillisecond)->Iterations(3);

void UnchangedRefresh(benchmark::State& state) {
    World& w = world();
    w.reset();
    // One full pass, outside the timing, brings the index up to date so that the refreshes below
    // have nothing left to do.
    test::finish([](AppModel& m) -> QCoro::Task<bool> {
        co_await context::refreshContextIndex(m);
        co_return true;
    }(*w.model));
    const int passes = w.index->passesMade;
    for (auto _ : state)
        test::finish([](AppModel& m) -> QCoro::Task<bool> {
            co_await context::refreshContextIndex(m);
            co_return true;
        }(*w.model));
    // An unchanged count of passes proves that the loop timed only skipped refreshes.
    if (w.index->passesMade != passes) state.SkipWithError("the unchanged refresh ran a pass");
}
BENCHMARK(UnchangedRefresh)->Unit(benchmark::kMillisecond);

void BackfillBatchWrite(benchmark::State& state) {
    World& w = world();
    w.reset();
    int batch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ContextItem> items;
        for (int i = 0; i < 20; ++i) {
            EmailMessage m;
            // The batch number keeps thread ids apart between rounds, as in thread-3-7, so each
            // write adds new threads to a store that keeps growing.
            m.threadId = QStringLiteral("thread-%1-%2").arg(batch).arg(i);
            m.subject = QStringLiteral("Re: the numbers %1").arg(i);
            m.from = {QStringLiteral("Ann"), QStringLiteral("ann@company%1.com").arg(i)};
            m.to = {{QStringLiteral("Me"), QStringLiteral("me@x.com")}};
            m.date = kStart - i;
            items.push_back(*context::mailItem(m, QStringLiteral("me@x.com")));
        }
        ++batch;
        state.ResumeTiming();
        // Waits for the write to end, so the time covers the store's work and not just handing
        // over the items.
        test::finish(w.store->write(std::move(items)));
    }
}
BENCHMARK(BackfillBatchWrite)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
