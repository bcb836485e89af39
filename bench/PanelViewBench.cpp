// The list panel in the tray's drop-down over 5,000 items, 200 of them
// needing the user: the time from opening the panel (made, placed and
// shown) to its first frame, and from a J that moves the focus to the next
// frame. The same over the saved states of 5,000 cards with 1,000 people
// and 20,000 with 4,000.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_PanelViewBench

#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "panel/PanelView.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "shell/DropDownPanel.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QQmlEngine>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

void fill(AppModel& model) {
    std::vector<Loop> loops;
    loops.reserve(5000);
    for (int i = 0; i < 5000; ++i) {
        Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.3 + (i % 97) / 200.0,
                                   model.core().exactNow - 60.0 * (i + 1));
        l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
        l.counterpart = QStringLiteral("Person %1").arg(i % 300);
        // One in 25 still needs the user; the rest are done.
        if (i % 25 != 0)
            l.status = Loop::Status::done;
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    model.markPlanStarted();
}

struct Bench {
    explicit Bench(benchmark::State& state) {
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
            bench::loadUserSized(model, *size);
            model.markPlanStarted();
        } else {
            fill(model);
        }
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    QQmlEngine engine;
};

void BM_OpenTheTraysPanel(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) {
        auto panel = std::make_unique<shell::DropDownPanel>(bench.model, &bench.engine);
        panel->showBeside(QRect(20, 20, 1, 1));
        if (!waitForFrame(*panel)) {
            state.SkipWithError("the panel drew no frame");
            return;
        }
        state.PauseTiming();
        panel.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheTraysPanel)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// The panel's own work for opening, without a window: its inputs, header
// and the list's parts.
void BM_WorkOutThePanel(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) {
        PanelViewModel panel(bench.model, false);
        benchmark::DoNotOptimize(panel.inputs().needsYou.size());
    }
}
BENCHMARK(BM_WorkOutThePanel)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

void BM_MoveTheFocusWithJ(benchmark::State& state) {
    Bench bench(state);
    shell::DropDownPanel panel(bench.model, &bench.engine);
    panel.showBeside(QRect(20, 20, 1, 1));
    waitForFrame(panel);
    int moves = 0;
    for (auto _ : state) {
        // Down the first cards the list shows and up again: each step
        // redraws two of them.
        const bool down = (moves++ / 5) % 2 == 0;
        QTest::sendKeyEvent(QTest::Click, &panel, down ? Qt::Key_J : Qt::Key_K, down ? QStringLiteral("j") : QStringLiteral("k"),
                            Qt::NoModifier);
        waitForFrame(panel);
    }
}
BENCHMARK(BM_MoveTheFocusWithJ)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
