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

// A list of `kLoops` full entries, a third of them open replies.
void fill(AppModel& model) {
    std::vector<Loop> loops;
    loops.reserve(std::size_t(kLoops));
    for (int i = 0; i < kLoops; ++i) {
        Loop l = test::fullLoop(i);
        l.status = i % 3 == 0 ? Loop::Status::open : Loop::Status::done;
        l.kind = i % 6 == 0 ? Loop::Kind::review : Loop::Kind::reply;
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
    (void)model.needsYou();
    const QString id = model.loops()[std::size_t(kLoops / 2)].id;
    int n = 0;
    for (auto _ : state) {
        model.changeLoop(id, [&](Loop& l) { l.title = QStringLiteral("Title %1").arg(++n); });
        // The save is debounced; let it go without writing (no folder).
        world.clock.advance(1);
    }
}
BENCHMARK(BM_ChangeLoop)->Unit(benchmark::kMicrosecond);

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
