// The list panel's key router with the actions it runs, over 500 cards that
// need the user: J and K moving the focus, "?" flipping the shortcuts, "s"
// putting the focused card off (taken back between presses, untimed) and
// "s" skipping through a deck. The same over the saved states of 5,000
// cards with 1,000 people and 20,000 with 4,000.
// Run by hand: ./build/bench/bench_PanelKeysBench

#include "bench/QtBenchMain.h"
#include "bench/UserSizedState.h"
#include "day/Deck.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "day/UndoLast.h"
#include "shell/PanelKeys.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

struct Bench {
    explicit Bench(benchmark::State& state) {
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
            bench::loadUserSized(model, *size);
        } else {
            std::vector<Loop> loops;
            loops.reserve(500);
            for (int i = 0; i < 500; ++i) {
                Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.3 + (i % 97) / 200.0,
                                           model.core().exactNow - 60.0 * (i + 1));
                l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
                l.counterpart = QStringLiteral("Person %1").arg(i % 300);
                loops.push_back(std::move(l));
            }
            model.core().setLoops(std::move(loops));
        }
        model.markPlanStarted();
        model.core().setFocusedLoopID(model.listLoops().front().id);
        panel.inWindow = true;
    }
    bool press(int key, const char* text) {
        return shell::listPanelKey(model, panel, key, QString::fromLatin1(text), Qt::NoModifier);
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    shell::ListPanel panel;
};

void BM_MoveTheFocusWithJAndK(benchmark::State& state) {
    Bench bench(state);
    int moves = 0;
    for (auto _ : state) {
        const bool down = (moves++ / 20) % 2 == 0;
        benchmark::DoNotOptimize(bench.press(down ? Qt::Key_J : Qt::Key_K, down ? "j" : "k"));
    }
}
BENCHMARK(BM_MoveTheFocusWithJAndK)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

void BM_FlipTheShortcuts(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.press(Qt::Key_Question, "?"));
}
BENCHMARK(BM_FlipTheShortcuts)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

void BM_PutTheFocusedCardOff(benchmark::State& state) {
    Bench bench(state);
    for (auto _ : state) {
        const QString focused = bench.model.core().focusedLoopID().value_or(QString());
        benchmark::DoNotOptimize(bench.press(Qt::Key_S, "s"));
        state.PauseTiming();
        sending::undoLast(bench.model);
        bench.model.core().setFocusedLoopID(focused);
        QCoreApplication::processEvents();
        // The panel shows the list again after the undo (its derived lists
        // worked out), as it stands when the user presses the next key.
        benchmark::DoNotOptimize(bench.model.listLoops());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PutTheFocusedCardOff)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

void BM_SkipThroughADeck(benchmark::State& state) {
    Bench bench(state);
    // The cards the deck has left: each press skips one. A deck gone
    // through is started again, untimed (looking for what is left would
    // itself take longer than the key).
    std::size_t left = 0;
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            day::startDeck(bench.model, /*oldOnly=*/false);
            left = bench.model.list().deck() ? bench.model.list().deck()->queue.size() : 0;
            state.ResumeTiming();
            if (left == 0) {
                state.SkipWithError("the deck holds no card");
                break;
            }
        }
        benchmark::DoNotOptimize(bench.press(Qt::Key_S, "s"));
        --left;
    }
}
BENCHMARK(BM_SkipThroughADeck)->Apply(bench::atUserSizes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
