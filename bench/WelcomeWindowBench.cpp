// The welcome window over the sample day: the time from opening it (its
// flow, its view, its first page) to its first frame, and from a change of
// page to the next frame.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_WelcomeWindowBench

#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"
#include "windows/OnboardingFlow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

using bench::waitForFrame;

// The base has already stopped saving when this body runs, so the changed preferences and the
// sample day stay in memory.
struct WelcomeBenchWorld : bench::WindowBenchWorld {
    explicit WelcomeBenchWorld(bool glass) {
        model.core().mutatePrefs([glass](Preferences& p) {
            p.glassSea = glass;
            p.firstName = QStringLiteral("Dana");
        });
        model.loadDemoData();
    }
};

// Starts the timer before the window registry is made, so unlike timeOpening the figure includes
// making the registry.
void BM_ShowWelcomeWindow(benchmark::State& state) {
    WelcomeBenchWorld bench(state.range(0) != 0);
    {
        // The engine's first load of the types.
        shell::WindowRegistry warm(bench.engine, bench.model);
        if (QQuickWindow* w = warm.open(QString::fromLatin1(shell::kWelcomeWindow)))
            waitForFrame(*w);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shell::WindowRegistry windows(bench.engine, bench.model);
        QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
        if (!window) {
            state.SkipWithError("the window was not made");
            return;
        }
        waitForFrame(*window);
        // Taken before the registry goes out of scope, so closing the window is not counted.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
// Runs with the glass preference on, then off. Manual time makes the benchmark report the times
// set in the loop, not the whole round.
BENCHMARK(BM_ShowWelcomeWindow)->Arg(1)->Arg(0)->ArgName("glass")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChangePage(benchmark::State& state) {
    WelcomeBenchWorld bench(state.range(0) != 0);
    shell::WindowRegistry windows(bench.engine, bench.model);
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kWelcomeWindow));
    // The flow is looked up among the window's children, and a window that was not made also ends
    // in the null check below.
    auto* flow = window ? window->findChild<windows::OnboardingFlow*>() : nullptr;
    if (!flow) {
        state.SkipWithError("the window was not made");
        return;
    }
    // Waits out the opening, so that its first frame is not taken for that of the first page
    // change.
    waitForFrame(*window);
    bool forward = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (forward)
            flow->advance();
        else
            flow->goBack();
        // Alternating keeps the flow from running off its last page: the 40 rounds are 20 steps
        // forward and 20 back, and the reported mean covers both directions.
        forward = !forward;
        waitForFrame(*window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ChangePage)->Arg(1)->Arg(0)->ArgName("glass")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
} // namespace brx

// The shared main creates the GUI application before any benchmark runs, which the windows need.
int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
