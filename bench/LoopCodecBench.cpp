// Encoding, decoding and comparing a large list of fully populated entries:
// what saving and loading the state file costs.
#include "bench/Median.h"
#include "foundation/CodecImpl.h"
#include "model/Loop.h"
#include "tests/support/LoopFixtures.h"

#include <QJsonDocument>
#include <chrono>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// The list's length; BRENVIX_BENCH_LOOPS sets another for profiling.
const int kLoops = qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;

// Every field of the entry set, with nested records as a real mail entry
// carries them: the optional parts of nested records a reader rarely fills
// are left out (a fifth of the text of the heaviest entry).
Loop typicalFullLoop(int seed) {
    Loop l = test::fullLoop(seed);
    if (l.promise) {
        l.promise->reporters.reset();
        l.promise->cloudRun.reset();
        l.promise->issue.reset();
        l.promise->introTo.reset();
        l.promise->agentSession.reset();
    }
    if (l.agentDraft) {
        l.agentDraft->thread.reset();
        l.agentDraft->slack.reset();
    }
    if (l.steps) {
        for (HandoffStep& step : *l.steps)
            step.draft.reset();
    }
    if (l.agent)
        l.agent->questions.reset();
    if (l.gmail) {
        l.gmail->copied.reset();
        l.gmail->blindCopied.reset();
    }
    return l;
}

// BRENVIX_BENCH_TYPICAL=1 measures typical full entries instead of the
// heaviest ones (every optional of every nested record set).
std::vector<Loop> makeLoops() {
    const bool typical = qEnvironmentVariableIntValue("BRENVIX_BENCH_TYPICAL") == 1;
    std::vector<Loop> loops;
    loops.reserve(kLoops);
    for (int i = 0; i < kLoops; ++i)
        loops.push_back(typical ? typicalFullLoop(i) : test::fullLoop(i));
    return loops;
}

QByteArray encodeAll(const std::vector<Loop>& loops) {
    JsonWriter w;
    w.reserve(64 << 20);
    codec::writeValue(w, loops);
    return w.takeText();
}

void BM_EncodeLoops(benchmark::State& state) {
    const auto loops = makeLoops();
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray text = encodeAll(loops);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = double(bytes);
    state.counters["sizeof(Loop)"] = double(sizeof(Loop));
}
BENCHMARK(BM_EncodeLoops)->Unit(benchmark::kMillisecond);

std::vector<Loop> decodeAll(const QByteArray& text, benchmark::State& state) {
    JsonReader r(text);
    DecodeContext ctx;
    std::vector<Loop> loops;
    if (!codec::readValue(r, loops, ctx))
        state.SkipWithError(ctx.error().message().toUtf8().constData());
    return loops;
}

// Decoding alone: the list is freed outside the timed part (the next
// benchmark times that).
void BM_DecodeLoops(benchmark::State& state) {
    const QByteArray text = encodeAll(makeLoops());
    for (auto _ : state) {
        std::vector<Loop> loops = decodeAll(text, state);
        benchmark::DoNotOptimize(loops);
        state.PauseTiming();
        loops = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_DecodeLoops)->Unit(benchmark::kMillisecond);

// Freeing a decoded list: the other part of a decode that is thrown away.
void BM_FreeDecodedLoops(benchmark::State& state) {
    const QByteArray text = encodeAll(makeLoops());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Loop> loops = decodeAll(text, state);
        state.ResumeTiming();
        loops = {};
        benchmark::DoNotOptimize(loops);
    }
}
BENCHMARK(BM_FreeDecodedLoops)->Unit(benchmark::kMillisecond);

// Qt's own reader on the same text, to the document only (freed outside the
// timed part, as above): the yardstick the typed decoder is held to.
void BM_QJsonDocumentLoops(benchmark::State& state) {
    const QByteArray text = encodeAll(makeLoops());
    for (auto _ : state) {
        QJsonParseError error;
        QJsonDocument doc = QJsonDocument::fromJson(text, &error);
        if (error.error != QJsonParseError::NoError)
            state.SkipWithError(error.errorString().toUtf8().constData());
        benchmark::DoNotOptimize(doc);
        state.PauseTiming();
        doc = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_QJsonDocumentLoops)->Unit(benchmark::kMillisecond);

// The typed decoder beside Qt's reader, both in each iteration (in turn
// first), so that a shared machine's changing load falls on the two alike:
// "ratio" is Qt's median time over ours. Each decoded value is freed
// outside the timed parts.
void BM_DecodeBesideQJsonDocument(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const QByteArray text = encodeAll(makeLoops());
    std::vector<double> ours, qt;
    bool oursFirst = true;
    for (auto _ : state) {
        auto timeOurs = [&] {
            const auto start = Clock::now();
            std::vector<Loop> loops = decodeAll(text, state);
            benchmark::DoNotOptimize(loops);
            const auto stop = Clock::now();
            ours.push_back(std::chrono::duration<double>(stop - start).count());
            return stop - start;
        };
        auto timeQt = [&] {
            const auto start = Clock::now();
            QJsonParseError error;
            QJsonDocument doc = QJsonDocument::fromJson(text, &error);
            benchmark::DoNotOptimize(doc);
            const auto stop = Clock::now();
            if (error.error != QJsonParseError::NoError)
                state.SkipWithError(error.errorString().toUtf8().constData());
            qt.push_back(std::chrono::duration<double>(stop - start).count());
            return stop - start;
        };
        const auto spent = oursFirst ? timeOurs() + timeQt() : timeQt() + timeOurs();
        oursFirst = !oursFirst;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    const double megabytes = double(text.size()) / 1e6;
    state.counters["ours MB/s"] = megabytes / bench::median(ours);
    state.counters["QJsonDocument MB/s"] = megabytes / bench::median(qt);
    state.counters["ratio"] = bench::median(qt) / bench::median(ours);
}
BENCHMARK(BM_DecodeBesideQJsonDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(8);

// Two lists decoded separately share nothing, so every field is compared.
void BM_CompareLoops(benchmark::State& state) {
    const QByteArray text = encodeAll(makeLoops());
    auto decode = [&] {
        JsonReader r(text);
        DecodeContext ctx;
        std::vector<Loop> loops;
        codec::readValue(r, loops, ctx);
        return loops;
    };
    const auto a = decode();
    const auto b = decode();
    for (auto _ : state) {
        bool equal = codec::fieldEquals(a, b);
        benchmark::DoNotOptimize(equal);
    }
}
BENCHMARK(BM_CompareLoops)->Unit(benchmark::kMillisecond);

void BM_HashLoops(benchmark::State& state) {
    const auto loops = makeLoops();
    for (auto _ : state) {
        Hasher h;
        codec::hashValue(h, loops);
        benchmark::DoNotOptimize(h.finish());
    }
}
BENCHMARK(BM_HashLoops)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
