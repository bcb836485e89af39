// How long a microphone chunk takes from the capture thread to the main
// thread, against a PulseAudio server of the bench's own fed 20 ms at a time.
// Each iteration's time is that delay for one chunk; the goal is at most 5 ms.

#include "platform/Microphone.h"

#include "bench/QtBenchMain.h"
#include "tests/platform/PrivatePulse.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

namespace brx {
namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_MicrophoneChunkToMainThread(benchmark::State& state) {
    test::PrivatePulse pulse;
    if (!pulse.running() || !pulse.pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")})) {
        state.SkipWithError("no private PulseAudio server");
        return;
    }
    // The tone's pipe, fed in real time until the bench ends.
    std::atomic<bool> feeding = true;
    std::thread feeder([&] {
        QFile pipe(pulse.tonePipe());
        if (!pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        std::vector<float> block(Microphone::kChunkSamples);
        auto next = std::chrono::steady_clock::now();
        for (std::size_t n = 0; feeding; ++n) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = float(0.5 * std::sin(double(n * block.size() + i) * 0.17));
            pipe.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(float)));
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
    });

    std::deque<double> delays; // seconds
    Microphone mic;
    const std::optional<Microphone::Problem> problem = mic.start(false, [&](Microphone::Chunk chunk) {
        delays.push_back(double(nowNs() - chunk.capturedAtNs) / 1e9);
    });
    if (problem) {
        state.SkipWithError("the microphone did not start");
    } else {
        double worst = 0;
        for (auto _ : state) {
            while (delays.empty())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            const double delay = delays.front();
            delays.pop_front();
            worst = std::max(worst, delay);
            state.SetIterationTime(delay);
        }
        state.counters["worst_ms"] = worst * 1000;
    }
    mic.stop();
    feeding = false;
    feeder.join();
}
BENCHMARK(BM_MicrophoneChunkToMainThread)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
