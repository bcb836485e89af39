// Opening the settings window: from asking for it to its first frame, with
// the model loaded (a day of items), on the General tab and on the Accounts
// tab (the account section's page); and, with the window open on the
// Accounts tab, choosing the General tab until its first frame. The engine
// has loaded the types once.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_SettingsWindowBench

#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "shell/WindowRegistry.h"
#include "tests/support/LoopFixtures.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

using bench::waitForFrame;

struct SettingsBenchWorld : bench::WindowBenchWorld {
    SettingsBenchWorld() {
        std::vector<Loop> loops;
        for (int i = 0; i < 200; ++i)
            loops.push_back(test::loop(QStringLiteral("gmail:%1").arg(i)));
        model.core().setLoops(std::move(loops));
    }
};

void openSettings(benchmark::State& state, const char* tab) {
    SettingsBenchWorld bench;
    bench.model.list().setSettingsTab(QString::fromLatin1(tab));
    bench.timeOpening(state, QStringLiteral("settings"));
}

// The window open on Accounts; each round chooses General and waits for its
// frame, then goes back to Accounts (not timed).
void BM_ChooseGeneralTab(benchmark::State& state) {
    SettingsBenchWorld bench;
    bench.model.list().setSettingsTab(QStringLiteral("accounts"));
    shell::WindowRegistry windows(bench.engine, bench.model);
    QQuickWindow* window = windows.open(QStringLiteral("settings"));
    if (!window || !waitForFrame(*window)) {
        state.SkipWithError("the window showed no frame");
        return;
    }
    // The engine's first load of the General page's types.
    bench.model.list().setSettingsTab(QStringLiteral("general"));
    waitForFrame(*window);
    for (auto _ : state) {
        bench.model.list().setSettingsTab(QStringLiteral("accounts"));
        waitForFrame(*window);
        QElapsedTimer timer;
        timer.start();
        bench.model.list().setSettingsTab(QStringLiteral("general"));
        if (!waitForFrame(*window)) {
            state.SkipWithError("the General tab showed no frame");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_OpenSettingsGeneral(benchmark::State& state) { openSettings(state, "general"); }
void BM_OpenSettingsAccounts(benchmark::State& state) { openSettings(state, "accounts"); }
BENCHMARK(BM_OpenSettingsGeneral)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OpenSettingsAccounts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ChooseGeneralTab)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
