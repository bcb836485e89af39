// Free time over busy times already kept (250 intervals over 15 days, one
// account): a free slot for a hold, the open times of a reply and the slots
// of a hold plan. Budget: 2 ms each.
#include "model/FreeSlots.h"
#include "triage/OpenTimes.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "bench/QtBenchMain.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

constexpr int kIntervals = 250;
constexpr double kDay = 86400;
const Timestamp kNow{800'000'000};

// Busy stretches of 20 to 80 minutes spread over fifteen days, leaving gaps
// too short for an hour-long hold on most days.
std::vector<DateInterval> busyFifteenDays() {
    std::vector<DateInterval> busy;
    for (int i = 0; i < kIntervals; ++i) {
        const double day = double(i % 15);
        const double within = double((i * 7919) % 600) * 60;
        busy.push_back({kNow + day * kDay + within, double(20 + i % 61) * 60});
    }
    return busy;
}

void BM_FreeSlotForAHold(benchmark::State& state) {
    const std::vector<DateInterval> busy = busyFifteenDays();
    for (auto _ : state)
        benchmark::DoNotOptimize(day::findFreeSlot(busy, kNow, 525, 990, Calendar::current(), 5400));
}
BENCHMARK(BM_FreeSlotForAHold)->Unit(benchmark::kMillisecond);

void BM_OpenTimesOfAReply(benchmark::State& state) {
    AppModel model(test::modelEnv());
    test::setNow(model, kNow);
    model.core().mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
    model.sources().setGoogleAccounts({test::googleAccount(QStringLiteral("me@acme.example"))});
    model.day().busyTimes[QStringLiteral("me@acme.example")] = FetchedBusyTimes{kNow, busyFifteenDays()};
    for (auto _ : state)
        benchmark::DoNotOptimize(test::finish(day::openTimes(model, std::nullopt, true)));
}
BENCHMARK(BM_OpenTimesOfAReply)->Unit(benchmark::kMillisecond);

void BM_SlotsOfAHoldPlan(benchmark::State& state) {
    const std::vector<DateInterval> busy = busyFifteenDays();
    std::vector<Timestamp> days;
    for (int d = 0; d < 14; ++d)
        days.push_back(kNow + d * kDay);
    for (auto _ : state)
        benchmark::DoNotOptimize(day::freeSlots(3, days, day::DayPart::morning, busy, kNow + 300, 525, 3600, 990,
                                                Calendar::current()));
}
BENCHMARK(BM_SlotsOfAHoldPlan)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
