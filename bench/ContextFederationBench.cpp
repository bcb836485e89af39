// A federated search of the user's context whose four live sources answer at
// once, after the same wait, with eight items each, over an index of 20,000
// items: how long after the slowest answer the search's outcome is there
// (merging, scoring and keeping the live records in the index included).
#include "bench/QtBenchMain.h"
#include "context/ContextFederation.h"
#include "context/ContextStore.h"
#include "foundation/Clock.h"
#include "tests/support/Async.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Runs a federated search over a filled index with four timed sources and reports how much time
// passes beyond their common wait. The store is shared by all rounds, while the sources are made
// anew for each one with fresh keys. Each round's time goes into a list, from which the median and
// the maximum are taken at the end. The benchmark's own time still includes the wait, so the two
// counters are the figures to read.
constexpr double kAnswerSeconds = 0.05;
constexpr int kItemsPerSource = 8;

// The number n sets the age in hours and the person. Item 1,234 is from Person 234 at
// company34.com, and as people repeat every 500 items and companies every 40, one name appears
// with more than one address.
ContextItem benchItem(const QString& key, ContextItem::Source source, int n) {
    ContextItem i;
    i.key = key;
    i.source = source;
    i.ref = QStringLiteral("{}");
    i.at = Timestamp{800'000'000.0 - n * 3600.0};
    i.title = QStringLiteral("Budget review %1").arg(n);
    i.gist = QStringLiteral("Numbers for the quarter, item %1, with the plan and the open questions").arg(n);
    ContextParticipant p;
    p.name = QStringLiteral("Person %1").arg(n % 500);
    p.email = QStringLiteral("person%1@company%2.com").arg(n % 500).arg(n % 40);
    i.participants = {p};
    return i;
}

// Answers after a fixed wait on the system clock with its items.
class TimedSource : public ContextSource {
  public:
    TimedSource(ContextItem::Source id, int round) : id_(id) {
        // The round is part of the key, so a later round brings records with new keys instead of
        // repeating those of an earlier one.
        for (int i = 0; i < kItemsPerSource; ++i)
            items_.push_back(benchItem(QStringLiteral("%1:live:%2:%3").arg(enumText(id)).arg(round).arg(i), id, i));
    }
    ContextItem::Source id() const override { return id_; }
    Result<std::vector<ContextItem>> search(ContextQuery, CancelToken cancel) const override {
        // Copied before the wait, so after resuming the coroutine reads its own items and no
        // longer needs the source object.
        std::vector<ContextItem> items = items_;
        co_await sleepFor(Clock::system(), kAnswerSeconds, cancel);
        co_return items;
    }
    Result<ContextBody> read(ContextRef, qint64, qint64, CancelToken) const override { co_return ContextBody{}; }

  private:
    ContextItem::Source id_;
    std::vector<ContextItem> items_;
};

void BM_FederatedSearchAfterTheSlowestSource(benchmark::State& state) {
    auto store = std::make_shared<ContextStore>(std::nullopt, 300, Clock::system());
    std::vector<ContextItem> indexed;
    for (int i = 0; i < 20000; ++i)
        indexed.push_back(benchItem(QStringLiteral("card:%1").arg(i), ContextItem::Source::card, i));
    // Finished before the first search, so that no round runs against a half-filled index.
    test::finish(store->write(std::move(indexed)));
    std::vector<double> after;
    int round = 0;
    for (auto _ : state) {
        ContextSourceList sources;
        for (ContextItem::Source id : {ContextItem::Source::gmail, ContextItem::Source::drive,
                                       ContextItem::Source::calendar, ContextItem::Source::connector})
            sources.push_back(std::make_shared<TimedSource>(id, round));
        ++round;
        ContextQuery query;
        query.text = QStringLiteral("budget review");
        query.limit = 10;
        QElapsedTimer timer;
        timer.start();
        const ContextSearchOutcome outcome = test::finish(context::federatedSearch(
            query, store, sources, Clock::system().now(), context::kDefaultSourceSeconds, Clock::system()));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(outcome.results.size());
        if (outcome.answered.size() != 4) state.SkipWithError("a source did not answer");
        // Takes off the 50 ms that the sources wait, so a search of 53.2 ms counts as 3.2 ms.
        after.push_back(ms - kAnswerSeconds * 1000);
    }
    std::sort(after.begin(), after.end());
    // With 40 rounds this is index 20, the upper of the two middle values. The list must not be
    // empty here or in back(), which holds because a round that runs adds its value.
    state.counters["after_slowest_median_ms"] = after[after.size() / 2];
    state.counters["after_slowest_max_ms"] = after.back();
}
BENCHMARK(BM_FederatedSearchAfterTheSlowestSource)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN();
