// One sample of the sky for a moment, as the sky views redraw it while the
// clock moves: the phase of the day, the sky's stops and the horizon colour
// with its veil. Budget: 20 µs each.
#include "ui/DayLight.h"

#include "tests/support/Moments.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

const QTimeZone kLondon("Europe/London");

// Moments across a day, a minute apart: inside and outside the blends.
Timestamp minuteOfDay(std::int64_t i) { return test::inZone(kLondon, 2024, 6, 20, 0) + double(i % 1440) * 60; }

void BM_DayPhaseAtAMoment(benchmark::State& state) {
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dayPhase(minuteOfDay(i++), 51.5, -0.13, kLondon));
}
BENCHMARK(BM_DayPhaseAtAMoment)->Unit(benchmark::kMicrosecond);

void BM_SkyColorsAtAMoment(benchmark::State& state) {
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(skyColors(minuteOfDay(i++), false, 51.5, -0.13, kLondon));
}
BENCHMARK(BM_SkyColorsAtAMoment)->Unit(benchmark::kMicrosecond);

void BM_HorizonColorAtAMoment(benchmark::State& state) {
    std::int64_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(horizonColor(minuteOfDay(i++), false, 51.5, -0.13, true, kLondon));
}
BENCHMARK(BM_HorizonColorAtAMoment)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
