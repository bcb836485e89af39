// The to-do connectors' card maker on a list of a year of mail (5,000
// cards): one read of 30 due items, made into new cards, and again on cards
// that already stand for them (their titles changed since).

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "connectors/RecipeCards.h"
#include "model/CoreState.h"

#include "tests/support/Async.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

std::vector<connectors::ConnectorItem> dueItems(int round) {
    std::vector<connectors::ConnectorItem> items;
    for (int i = 0; i < 30; ++i)
        items.push_back({QString::number(9000 + i), QStringLiteral("Task %1, round %2").arg(i).arg(round),
                         bench::kUserSizedNow + 3600.0 * i});
    return items;
}

bool apply(AppModel& model, int round) {
    return test::finish(connectors::applyConnectorItems(
        model, dueItems(round), true, {QStringLiteral("todoist"), QStringLiteral("Todoist"), QStringLiteral("checkmark.circle")},
        [](const QString& id) { return std::optional<Url>(Url(QStringLiteral("https://app.todoist.com/app/task/") + id)); }));
}

void BM_ThirtyNewItemsOnAYearOfMail(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    bench::fillUserSized(model, bench::kYearOfMail);
    const std::vector<Loop> base = model.core().loops();
    for (auto _ : state) {
        state.PauseTiming();
        model.core().setLoops(base);
        state.ResumeTiming();
        benchmark::DoNotOptimize(apply(model, 0));
    }
}
BENCHMARK(BM_ThirtyNewItemsOnAYearOfMail)->Unit(benchmark::kMillisecond);

void BM_ThirtyKnownItemsOnAYearOfMail(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model(world.env());
    bench::fillUserSized(model, bench::kYearOfMail);
    apply(model, 0);
    int round = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(apply(model, ++round));
}
BENCHMARK(BM_ThirtyKnownItemsOnAYearOfMail)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
