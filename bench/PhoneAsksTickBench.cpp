// The phone's turn of the one-second tick with 20 asks relayed, their cards
// the last of 500 open ones (two of them marked as not reached), and the last
// fetch one second ago, so that none is due. Budget: 0.2 ms.
#include "agents/PhoneAsks.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kRelayed = 20;
constexpr int kCards = 500;

void BM_PhoneAsksTickWithNoFetchDue(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    model.core().savingStopped = true;
    const Timestamp now = model.core().exactNow;
    std::vector<Loop> loops;
    for (int i = 0; i < kCards; ++i) {
        Loop card;
        card.id = QStringLiteral("card-%1").arg(i);
        card.title = QStringLiteral("Card %1").arg(i);
        card.kind = i >= kCards - kRelayed ? LoopKind::approval : LoopKind::reply;
        card.status = LoopStatus::open;
        loops.push_back(std::move(card));
    }
    model.core().setLoops(std::move(loops));
    for (int i = kCards - kRelayed; i < kCards; ++i)
        model.agents().phoneAsks[QStringLiteral("card-%1").arg(i)] = PhoneAskState{now + 600, true};
    model.agents().setPhoneUnreachable({QStringLiteral("card-498"), QStringLiteral("card-499")});
    model.agents().phoneAnswersTakenAt = now - 1;
    for (auto _ : state) {
        agents::tendPhoneAsks(model);
        benchmark::DoNotOptimize(model.agents().phoneAnswersTakenAt);
    }
    if (model.agents().phoneAsks.size() != kRelayed || model.agents().phoneAnswersTakenAt != now - 1)
        state.SkipWithError("the tick changed what it should have left alone");
}
BENCHMARK(BM_PhoneAsksTickWithNoFetchDue)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
