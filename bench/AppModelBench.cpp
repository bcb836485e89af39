// The app model with a long list: one change of one loop with everything it
// sets off (the change notices, the needs-you list computed again for the
// pill), and one computation of the needs-you list by itself.
#include "model/AppModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

const int kLoops = qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;
// One loop in this many is open (the rest are done); BRENVIX_BENCH_OPEN_EVERY
// sets another. A long-used list is mostly done: 20 leaves 250 open.
const int kOpenEvery = qEnvironmentVariableIsSet("BRENVIX_BENCH_OPEN_EVERY") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_OPEN_EVERY") : 20;

// A list of `kLoops` full entries, one in `kOpenEvery` open.
void fill(AppModel& model) {
    std::vector<Loop> loops;
    loops.reserve(std::size_t(kLoops));
    for (int i = 0; i < kLoops; ++i) {
        Loop l = test::fullLoop(i);
        l.status = i % kOpenEvery == 0 ? Loop::Status::open : Loop::Status::done;
        l.kind = i % 7 == 0 ? Loop::Kind::review : Loop::Kind::reply;
        l.snoozedUntil.reset();
        l.reminder.reset();
        l.rank = double(i % 97) / 97.0;
        loops.push_back(std::move(l));
    }
    model.setLoops(std::move(loops));
}

void BM_ChangeLoop(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model);
    model.savingStopped = true;
    (void)model.needsYou();
    const QString id = model.loops()[std::size_t(kLoops / 2 / kOpenEvery * kOpenEvery)].id; // an open one
    int n = 0;
    for (auto _ : state) {
        model.changeLoop(id, [&](Loop& l) { l.title = QStringLiteral("Title %1").arg(++n); });
        // The debounced save comes half a second later and is not part of
        // the change: BM_SaveSnapshot measures what it adds.
    }
}
BENCHMARK(BM_ChangeLoop)->Unit(benchmark::kMicrosecond);

// Building what the debounced save writes, once per burst of changes.
void BM_MakeSnapshot(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.makeSnapshot());
}
BENCHMARK(BM_MakeSnapshot)->Unit(benchmark::kMicrosecond);

void BM_ComputeNeedsYou(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    fill(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.computeNeedsYou());
}
BENCHMARK(BM_ComputeNeedsYou)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
