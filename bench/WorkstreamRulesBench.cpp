// Grouping 1,000 open items by rules with the map brought up to date: the
// clusters, the rule groups, and a second pass that files the same items by
// their keys into the map just built. Items of mail threads, Slack channels,
// repositories and people, some sharing keys.
// Budget: 20 ms.
#include "windows/WorkstreamRules.h"
#include "windows/WorkstreamUpdate.h"
#include "bench/QtBenchMain.h"
#include "tests/support/LoopFixtures.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

std::vector<Loop> openItems() {
    std::vector<Loop> items;
    for (int i = 0; i < 1000; ++i) {
        Loop l = test::loop(QStringLiteral("item-%1").arg(i));
        l.title = QStringLiteral("Weekly sync about the pilot (draft %1) 3/%2").arg(i).arg(i % 28 + 1);
        l.counterpart = QStringLiteral("Person %1").arg(i % 150);
        l.counterpartEmail = QStringLiteral("p%1@company%2.com").arg(i % 150).arg(i % 40);
        GmailRef g;
        g.threadId = QStringLiteral("thread-%1").arg(i % 400);
        l.gmail = g;
        if (i % 5 == 0) l.link = Url(QStringLiteral("https://github.com/acme/repo%1/pull/%2").arg(i % 30).arg(i));
        if (i % 7 == 0) l.promise = PromiseRef{.meeting = QStringLiteral("Pilot review (Acme) %1/2").arg(i % 12)};
        items.push_back(l);
    }
    return items;
}

void BM_GroupByRules(benchmark::State& state) {
    const std::vector<Loop> items = openItems();
    for (auto _ : state) {
        const WorkstreamMap map = workstreams::groupByRules(workstreams::clusters(items), Timestamp{1});
        benchmark::DoNotOptimize(workstreams::bringUpToDate(map, items));
    }
}
BENCHMARK(BM_GroupByRules)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
