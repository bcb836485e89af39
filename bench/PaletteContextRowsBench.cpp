// The command palette's rows from the context index for one keystroke at
// 20,000 indexed items: from the palette asking for the typed text to its
// rows being there (the search on the store's worker, the answer back on the
// main thread, the rows built), with the longest stall of the main thread's
// event loop meanwhile. Words of several frequencies are typed in turn.
#include "bench/QtBenchMain.h"
#include "capture/PaletteContextRows.h"
#include "context/ContextIndexState.h"
#include "context/ContextStore.h"
#include "foundation/Clock.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>

namespace brx {
namespace {

constexpr int kItems = 20000;

struct PaletteWorld {
    PaletteWorld() {
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, Clock::system());
        std::vector<ContextItem> items;
        const char* words[] = {"budget", "plan", "review", "launch", "hiring", "contract", "offsite", "pricing"};
        for (int i = 0; i < kItems; ++i) {
            ContextItem item;
            item.key = QStringLiteral("card:c%1").arg(i);
            item.source = ContextItem::Source::card;
            item.ref = QStringLiteral("{\"loop\":\"c%1\"}").arg(i);
            item.at = Timestamp::fromUnixSeconds(1.7e9 + i);
            // One word in every item, one in a few, a rare one in one each.
            item.title = QStringLiteral("%1 %2 topic%3").arg(words[i % 8], words[(i / 8) % 8]).arg(i);
            item.gist = QStringLiteral("notes on the %1 for week %2").arg(words[(i * 7) % 8]).arg(i % 52);
            items.push_back(item);
        }
        for (std::size_t from = 0; from < items.size(); from += 500)
            (void)test::finish(store->write({items.begin() + long(from),
                                             items.begin() + long(std::min(items.size(), from + 500))}));
        index = std::make_shared<ContextIndexState>(store);
        index->gateOverride = true;
        index->running = true;
        model.agents().contextIndex = index;
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    AppModel model{test::modelEnv()};
    std::shared_ptr<ContextStore> store;
    std::shared_ptr<ContextIndexState> index;
};

void BM_PaletteContextRowsPerKeystroke(benchmark::State& state) {
    static PaletteWorld world;
    const QString queries[] = {QStringLiteral("budget"), QStringLiteral("budget plan"), QStringLiteral("topic1234"),
                               QStringLiteral("bu"), QStringLiteral("review week")};
    std::vector<double> ms;
    double longestGap = 0;
    int n = 0;
    for (auto _ : state) {
        const QString query = queries[n % 5] + (n >= 5 ? QStringLiteral(" ") + QString::number(n / 5) : QString());
        ++n;
        QElapsedTimer since;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, double(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
        QElapsedTimer timer;
        timer.start();
        since.start();
        tick.start();
        std::vector<capture::PaletteItem> rows = capture::contextPaletteRows(world.model, query, {});
        while (world.index->askQuery() != query.trimmed()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        rows = capture::contextPaletteRows(world.model, query, {});
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(rows);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["main_longest_gap_ms"] = longestGap;
}
BENCHMARK(BM_PaletteContextRowsPerKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
