// The workstreams page's first build without an AI model: 1,000 open items
// of 300 threads and 120 people grouped by rules into a new map. Budget:
// 20 ms.
#include "windows/WorkstreamsModel.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kItems = 1000;
constexpr Timestamp kNow{800000000};

std::vector<Loop> openItems() {
    std::vector<Loop> items;
    for (int i = 0; i < kItems; ++i) {
        Loop l = test::loop(QStringLiteral("gmail:item-%1").arg(i), Loop::Kind::reply, Loop::Source::gmail);
        l.counterpart = QStringLiteral("Person %1 Example").arg(i % 120);
        // 120 and 17 share no factor, so the pair repeats only after 2,040 items: people share a
        // name here, but no two of the 1,000 items share an address.
        l.counterpartEmail = QStringLiteral("person%1@company%2.com").arg(i % 120).arg(i % 17);
        l.title = QStringLiteral("Weekly sync (team %1) – 3/14").arg(i % 9);
        // Ten minutes apart, newest first: the last item is 599,400 seconds, just under seven
        // days, before `kNow`.
        l.receivedAt = kNow - 600.0 * i;
        GmailRef g;
        // Threads 0 to 99 get four items and the others three. Thread 0 holds items 0, 300, 600
        // and 900, which alternate between persons 0 and 60.
        g.threadId = QStringLiteral("thread-%1").arg(i % 300);
        l.gmail = g;
        items.push_back(std::move(l));
    }
    return items;
}

void BM_BuildWorkstreamsByRules(benchmark::State& state) {
    AppModel model(test::modelEnv());
    test::setNow(model, kNow);
    model.core().mutatePrefs([](Preferences& p) {
        p.demoMode = true;
        p.workstreams = true;
    });
    model.core().setLoops(openItems());
    qsizetype placed = 0;
    for (auto _ : state) {
        // Drops the map of the iteration before, so each build starts with none instead of
        // updating one.
        model.list().setWorkstreamMap(std::nullopt);
        workstreams::buildWorkstreams(model);
        placed = qsizetype(model.list().workstreamMap()->placed.size());
    }
    state.counters["placed"] = double(placed);
}
BENCHMARK(BM_BuildWorkstreamsByRules)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
