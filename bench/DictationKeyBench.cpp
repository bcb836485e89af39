// One raw key event of the watcher through the dictation key: translated,
// through the state machine and its action performed by the driver on the
// fake clock (the steps record nothing). A press and a release of the key,
// alternating, so that every event moves the machine (arming, then a tap).
// Must stay under 0.05 ms an event.
// Run by hand: ./build/bench/bench_DictationKeyBench

#include "bench/QtBenchMain.h"
#include "platform/KeyWatcher.h"
#include "speech/DictationKey.h"
#include "tests/support/FakeClock.h"

#include <benchmark/benchmark.h>

namespace brx {
namespace {

void BM_OneKeyEvent(benchmark::State& state) {
    test::FakeClock clock;
    speech::DictationKeyDriver::Steps steps;
    bool open = false;
    steps.openMicrophone = [&] { open = true; };
    steps.dropEarlyStart = [&] { open = false; };
    steps.captureOpen = [&] { return open; };
    speech::DictationKeyDriver driver(clock, std::move(steps));
    bool down = false;
    for (auto _ : state) {
        down = !down;
        driver.keyEvent(KeyWatcher::flagsChanged, KeyWatcher::rightControlKey,
                        down ? KeyWatcher::rightControlFlag | KeyWatcher::controlFlag : 0,
                        DictationHoldKey::rightControl);
        benchmark::DoNotOptimize(driver.state());
        if (!down) {
            // The tap window runs out, untimed, so that the next press arms.
            state.PauseTiming();
            clock.advance(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OneKeyEvent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
