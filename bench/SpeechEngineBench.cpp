// The speech engine with the installed English model (its language model,
// as dictation runs it), warm: a whole-buffer transcription of 10 s of
// speech (goal: at most 3 s, a real-time factor of 0.3 or less), and the wait
// from the end of 5 s of streamed speech to its words. The speech is
// espeak-ng's, made 16 kHz by sox.

#include "speech/Parakeet.h"
#include "speech/SpeechStream.h"

#include "bench/QtBenchMain.h"
#include "tests/speech/SpeechAudio.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace brx::speech {
namespace {

// At least `seconds` of speech, sentences said one after another.
std::vector<float> speechOf(double seconds) {
    const QString sentences[] = {
        QStringLiteral("Please send the quarterly report to the finance team before Friday afternoon."),
        QStringLiteral("We should move the design review to next week and invite the new engineers."),
        QStringLiteral("Remind me to call the dentist tomorrow morning about my appointment."),
    };
    std::vector<float> samples;
    for (int i = 0; double(samples.size()) < seconds * kSpeechSampleRate; ++i) {
        const std::vector<float> said = test::spoken(sentences[i % 3], 200);
        if (said.empty())
            return {};
        samples.insert(samples.end(), said.begin(), said.end());
    }
    samples.resize(std::size_t(seconds * kSpeechSampleRate));
    return samples;
}

struct WarmEngine {
    Parakeet engine{Clock::system(), [] { return installedSpeechModel(); }};
    bool warm = engine.warm(true, Parakeet::Holder::dictation);
};

// `seconds` of speech and a warm engine; none (the bench skipped with the
// reason) when either cannot be had.
std::unique_ptr<WarmEngine> prepare(benchmark::State& state, double seconds, std::vector<float>& samples) {
    if (std::optional<QString> missing = test::speechAudioMissing()) {
        state.SkipWithError(missing->toStdString().c_str());
        return nullptr;
    }
    samples = speechOf(seconds);
    auto warm = std::make_unique<WarmEngine>();
    if (samples.empty() || !warm->warm) {
        state.SkipWithError("no speech or no warm engine");
        return nullptr;
    }
    return warm;
}

void BM_WholeBufferTenSecondsOfSpeech(benchmark::State& state) {
    std::vector<float> samples;
    const std::unique_ptr<WarmEngine> warm = prepare(state, 10, samples);
    if (!warm)
        return;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::expected<QString, Parakeet::Problem> text = warm->engine.transcribe(samples);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(text);
        state.SetIterationTime(took.count());
        seconds += took.count();
    }
    state.counters["real_time_factor"] = seconds / double(state.iterations()) / 10.0;
}
BENCHMARK(BM_WholeBufferTenSecondsOfSpeech)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StreamedFiveSecondsEndToWords(benchmark::State& state) {
    std::vector<float> samples;
    const std::unique_ptr<WarmEngine> warm = prepare(state, 5, samples);
    if (!warm)
        return;
    for (auto _ : state) {
        // The speech arrives as the microphone gives it, 20 ms at a time,
        // and is fed while it is spoken (not timed here: real time).
        SpeechStream stream;
        warm->engine.begin(stream);
        for (std::size_t at = 0; at < samples.size(); at += 320)
            stream.feed(std::vector<float>(samples.begin() + long(at),
                                           samples.begin() + long(std::min(samples.size(), at + 320))));
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the feeds keep up with speech
        const auto start = std::chrono::steady_clock::now();
        const SpeechStreamResult words = QCoro::waitFor(stream.finish(samples));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(words);
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_StreamedFiveSecondsEndToWords)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx::speech

BRX_QT_BENCHMARK_MAIN()
