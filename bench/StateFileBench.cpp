// Saving the state file with a long list (encode, seal, atomic write) and
// loading it back (read, open, decode): what the user waits on at start and
// on every save.
#include "foundation/LocalCipher.h"
#include "state/StateFile.h"
#include "platform/SecretStore.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/wait.h>
#include <unistd.h>

namespace brx {
namespace {

// The list's length; BRENVIX_BENCH_LOOPS sets another for profiling.
const int kLoops = qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;

struct Setup {
    QTemporaryDir dir;
    test::FakeSecretStore secrets;
    QString url;
    Snapshot snapshot;
    Setup() {
        setSecretStoreForTesting(&secrets);
        LocalCipher::resetKeyCacheForTesting();
        url = dir.path() + QStringLiteral("/state.json");
        for (int i = 0; i < kLoops; ++i)
            snapshot.loops.push_back(test::fullLoop(i));
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// The state file holding the snapshot, written once.
StateFile writtenFile(Setup& s) {
    StateFile file;
    file.url = s.url;
    file.save(s.snapshot);
    return file;
}

// The first load in a process, as the program's start does it: the heap has
// never held the state, so every block the load takes is memory the kernel
// maps in page by page as it is first written. Each round loads in a child
// forked before any load, so that every round is a first load. It runs
// first, before the other benchmarks leave freed memory in the heap.
void BM_FirstLoadState(benchmark::State& state) {
    Setup& s = setup();
    StateFile file = writtenFile(s);
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const auto from = std::chrono::steady_clock::now();
            Snapshot loaded = StateFile::load(s.url);
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
            if (loaded.loops.size() != std::size_t(kLoops))
                seconds = -1;
            const bool written = ::write(fds[1], &seconds, sizeof seconds) == sizeof seconds;
            ::_exit(written ? 0 : 1);
        }
        ::close(fds[1]);
        double seconds = -1;
        const bool read = pid > 0 && ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
        ::close(fds[0]);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        if (!read || seconds < 0) {
            state.SkipWithError("the child did not load the state whole");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_FirstLoadState)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_SaveState(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        StateFile file;
        file.url = s.url;
        file.save(s.snapshot);
        benchmark::DoNotOptimize(file.writes);
    }
    state.counters["bytes"] = double(QFileInfo(s.url).size());
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond);

// A save of the snapshot last written, with the file untouched: only the
// equality check and one stat.
void BM_SaveUnchangedState(benchmark::State& state) {
    Setup& s = setup();
    StateFile file = writtenFile(s);
    for (auto _ : state) {
        file.save(s.snapshot);
        benchmark::DoNotOptimize(file.writes);
    }
}
BENCHMARK(BM_SaveUnchangedState)->Unit(benchmark::kMillisecond);

// Loads the state file over and over; with `timeFree`, freeing what was
// loaded is timed too.
void loadState(benchmark::State& state, bool timeFree) {
    Setup& s = setup();
    StateFile file = writtenFile(s);
    for (auto _ : state) {
        Snapshot loaded = StateFile::load(s.url);
        if (loaded.loops.size() != std::size_t(kLoops))
            state.SkipWithError("the state did not load whole");
        benchmark::DoNotOptimize(loaded);
        if (!timeFree)
            state.PauseTiming();
        loaded = Snapshot::empty();
        if (!timeFree)
            state.ResumeTiming();
    }
}

// Loading as the program does at start, where the loaded state is kept.
void BM_LoadState(benchmark::State& state) { loadState(state, false); }
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond);

// Loading and then freeing what was loaded, as a load that is thrown away.
void BM_LoadAndFreeState(benchmark::State& state) { loadState(state, true); }
BENCHMARK(BM_LoadAndFreeState)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BENCHMARK_MAIN();
