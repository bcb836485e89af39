// Recording one usage event with 299 already queued (the queue at its
// bound, the oldest dropped on each event): the work on the main thread per
// event, the queue's coalesced write included once per round.

#include "data/UsageReporter.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_TrackUsageAtTheBound(benchmark::State& state) {
    QTemporaryDir dir;
    brx::test::FakeClock clock;
    brx::UsageReporter::Setup setup;
    setup.key = QStringLiteral("phc_bench");
    setup.storePath = dir.filePath(QStringLiteral("usage.json"));
    setup.endpoint = QUrl(QStringLiteral("http://127.0.0.1:9/batch/"));
    setup.clock = &clock;
    brx::UsageReporter reporter(std::move(setup));
    // Sends fail at once (nothing listens), so the queue only grows.
    reporter.isSharing = [] { return true; };
    const brx::UsageProperties properties{{QStringLiteral("source"), QStringLiteral("gmail")},
                                          {QStringLiteral("kind"), QStringLiteral("reply")},
                                          {QStringLiteral("has_draft"), true}};
    for (int i = 0; i < 299; ++i)
        reporter.track(QStringLiteral("card_opened"), properties);
    for (auto _ : state) {
        reporter.track(QStringLiteral("card_opened"), properties);
        benchmark::DoNotOptimize(reporter.pending().size());
    }
    // The coalesced write of the whole queue, as it happens once per batch
    // of events.
    clock.advance(3);
}
BENCHMARK(BM_TrackUsageAtTheBound)->Unit(benchmark::kMicrosecond);

void BM_WriteTheFullQueue(benchmark::State& state) {
    std::vector<brx::UsagePending> queue(300, brx::UsagePending{QStringLiteral("card_opened"),
                                                               QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"),
                                                               brx::Timestamp{800000000},
                                                               {{QStringLiteral("source"), QStringLiteral("gmail")},
                                                                {QStringLiteral("has_draft"), true}},
                                                               QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301")});
    for (auto _ : state)
        benchmark::DoNotOptimize(brx::UsageReporter::encodeQueue(queue));
}
BENCHMARK(BM_WriteTheFullQueue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The reporter's first send goes through the network layer's event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
