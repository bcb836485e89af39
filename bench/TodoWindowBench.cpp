// The to-do window over a long list: the time from making the window (its
// state and view) to its first frame, the time its state alone takes, and from a tick's delay ending to the
// next frame with the row gone. 5,000 loops by default
// (BRENVIX_BENCH_LOOPS), one in 5 open (BRENVIX_BENCH_OPEN_EVERY), the open
// ones received over the last days so that a few hundred are to-dos; and
// over the saved states of 5,000 cards with 1,000 people and 20,000 with
// 4,000, their open cards on the to-do list (received over the last days).
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_TodoWindowBench

#include "todo/TodoWindow.h"
#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::showView;
using bench::ShownView;
using bench::waitForFrame;
using bench::WindowBenchWorld;

const int kTodoLoops =
    qEnvironmentVariableIsSet("BRENVIX_BENCH_LOOPS") ? qEnvironmentVariableIntValue("BRENVIX_BENCH_LOOPS") : 5000;
const int kTodoOpenEvery = qEnvironmentVariableIsSet("BRENVIX_BENCH_OPEN_EVERY")
                               ? qEnvironmentVariableIntValue("BRENVIX_BENCH_OPEN_EVERY")
                               : 5;
constexpr Timestamp kBenchNow{800000000};

void fillTodos(AppModel& model) {
    std::vector<Loop> loops;
    loops.reserve(std::size_t(kTodoLoops));
    for (int i = 0; i < kTodoLoops; ++i) {
        Loop l = test::loop(QStringLiteral("gmail:%1").arg(i));
        l.title = QStringLiteral("Answer about the plan, number %1").arg(i);
        l.counterpart = QStringLiteral("Person %1").arg(i % 40);
        l.status = i % kTodoOpenEvery == 0 ? Loop::Status::open : Loop::Status::done;
        l.todo = double(i % 10) / 10.0 + 0.05;
        l.receivedAt = Timestamp{kBenchNow.seconds - double(i % 500) * 600};
        if (l.status == Loop::Status::done) {
            l.resolution = QStringLiteral("Marked done");
            l.closedAt = Timestamp{kBenchNow.seconds - double(i % 50) * 60};
        }
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
}

const char* const kTodoWindowQml = R"(import QtQuick
import Brenvix
Window {
    width: 1100; height: 800; visible: true
    property alias todo: view.todo
    TodoWindow { id: view; anchors.fill: parent }
})";

using Shown = ShownView<list::TodoWindowModel>;

Shown show(AppModel& model, QQmlEngine& engine) {
    return showView<list::TodoWindowModel>(model, engine, kTodoWindowQml, QStringLiteral("file:///todo-bench.qml"),
                                           QStringLiteral("todo"));
}

// The long list in a model on a fake clock, and an engine for the window.
// Or a saved state of a user's size.
struct TodoBenchWorld : WindowBenchWorld {
    explicit TodoBenchWorld(benchmark::State& state) {
        test::setNow(model, kBenchNow);
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state)) {
            // Every open card is on the to-do list and came over the last
            // days, as in the list above.
            bench::loadUserSized(model, *size);
            model.core().mutateLoops([](std::vector<Loop>& loops) {
                int open = 0;
                for (std::size_t i = 0; i < loops.size(); ++i) {
                    if (loops[i].status != Loop::Status::open) continue;
                    loops[i].todo = double(i % 10) / 10.0 + 0.05;
                    loops[i].receivedAt = Timestamp{kBenchNow.seconds - double(open++ % 500) * 600};
                }
            });
        } else {
            fillTodos(model);
        }
    }
};

void BM_OpenTodoWindow(benchmark::State& state) {
    TodoBenchWorld bench(state);
    AppModel& model = bench.model;
    QQmlEngine& engine = bench.engine;
    (void)show(model, engine); // the engine's first load of the types
    for (auto _ : state) {
        (void)model.needsYou();
        QElapsedTimer timer;
        timer.start();
        Shown shown = show(model, engine);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!shown.window) {
            state.SkipWithError("the window was not made");
            return;
        }
        state.counters["rows"] = shown.view->todos()->count();
    }
}
BENCHMARK(BM_OpenTodoWindow)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's state alone: the three lists and their rows worked out.
void BM_TodoWindowState(benchmark::State& state) {
    TodoBenchWorld bench(state);
    for (auto _ : state) {
        (void)bench.model.needsYou();
        QElapsedTimer timer;
        timer.start();
        list::TodoWindowModel todo(bench.model);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = todo.todos()->count();
    }
}
BENCHMARK(BM_TodoWindowState)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TickTodo(benchmark::State& state) {
    TodoBenchWorld bench(state);
    Shown shown = show(bench.model, bench.engine);
    if (!shown.window) {
        state.SkipWithError("the window was not made");
        return;
    }
    for (auto _ : state) {
        if (shown.view->todos()->count() == 0) {
            state.SkipWithError("no to-do left");
            return;
        }
        const QString id = shown.view->todos()->rows().front().id;
        shown.view->tick(id);
        waitForFrame(*shown.window);
        // From the end of the tick's delay to the next frame.
        QElapsedTimer timer;
        timer.start();
        bench.world.clock.advance(list::TodoWindowModel::tickDelay(false));
        waitForFrame(*shown.window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["rows"] = shown.view->todos()->count();
    }
}
BENCHMARK(BM_TickTodo)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
