// The simple look's window over 500 items, 200 of them needing the user:
// the time from making the window (its state and view) to its first frame;
// from pressing "j" or Down to the next frame (with the item panel, and with
// the compact item card in the pane); and a clock tick that changes
// nothing on screen. The same with the cards of 5,000 cards with 1,000 people
// and 20,000 with 4,000.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_SimpleWindowBench

#include "bench/ManyReplies.h"
#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "windows/SimpleList.h"
#include "windows/SimpleWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::showView;
using bench::ShownView;
using bench::waitForFrame;
using bench::WindowBenchWorld;

constexpr int kSimpleItems = 500;
constexpr int kSimpleOpen = 200;

const char* const kSimpleWindowQml = R"(import QtQuick
import Brenvix
Window {
    id: shown
    width: 1100; height: 760; visible: true
    property SimpleWindowModel view
    SimpleWindow { anchors.fill: parent; view: shown.view }
})";

using SimpleShown = ShownView<windows::SimpleWindowModel>;

SimpleShown showSimple(AppModel& model, QQmlEngine& engine) {
    return showView<windows::SimpleWindowModel>(model, engine, kSimpleWindowQml,
                                                QStringLiteral("file:///simple-window-bench.qml"),
                                                QStringLiteral("view"));
}

// The replies above, or the cards of a user's size made at the same moment.
struct SimpleBenchWorld : WindowBenchWorld {
    explicit SimpleBenchWorld(benchmark::State& state) {
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        if (const std::optional<bench::UserSize> size = bench::userSizeOf(state))
            bench::fillUserSized(model, *size);
        else
            bench::fillManyReplies(model, kSimpleItems, kSimpleOpen);
    }
};

void BM_OpenSimpleWindow(benchmark::State& state) {
    SimpleBenchWorld bench(state);
    (void)showSimple(bench.model, bench.engine); // the engine's first load of the types
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        SimpleShown shown = showSimple(bench.model, bench.engine);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!shown.window) {
            state.SkipWithError("the window was not made");
            return;
        }
        state.counters["rows"] = shown.view->list()->rowList()->rowCount();
    }
}
BENCHMARK(BM_OpenSimpleWindow)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// "j" (or Down) pressed on the list, to the frame that shows the focus
// moved; it walks down the list and back up.
void stepBench(benchmark::State& state, int key, const QString& text, bool compact = false) {
    SimpleBenchWorld bench(state);
    // The compact item card in the pane instead of the item panel.
    if (compact)
        bench.model.core().mutatePrefs([](Preferences& p) { p.previousItemViewChoice = true; });
    SimpleShown shown = showSimple(bench.model, bench.engine);
    if (!shown.window) {
        state.SkipWithError("the window was not made");
        return;
    }
    shown.view->focusListAsked();
    int steps = 0;
    for (auto _ : state) {
        const bool up = (steps++ / 100) % 2 == 1;
        const int k = up ? Qt::Key_Up : key;
        const QString t = up ? QString() : text;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(shown.window, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QCoreApplication::sendEvent(shown.window, &release);
        waitForFrame(*shown.window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["focused"] = bench.model.core().focusedLoopID().value_or(QString()).section(u':', 1).toInt();
}

void BM_SimpleWindowJ(benchmark::State& state) { stepBench(state, Qt::Key_J, QStringLiteral("j")); }
void BM_SimpleWindowJCompactCard(benchmark::State& state) { stepBench(state, Qt::Key_J, QStringLiteral("j"), true); }
BENCHMARK(BM_SimpleWindowJCompactCard)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SimpleWindowJ)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SimpleWindowDown(benchmark::State& state) { stepBench(state, Qt::Key_Down, QString()); }
BENCHMARK(BM_SimpleWindowDown)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The clock's tick of a quarter second within one minute: nothing the
// window shows changes. The work the tick queues for the turn is counted too.
void BM_SimpleWindowClockTick(benchmark::State& state) {
    SimpleBenchWorld bench(state);
    SimpleShown shown = showSimple(bench.model, bench.engine);
    if (!shown.window) {
        state.SkipWithError("the window was not made");
        return;
    }
    const Timestamp minute = bench.model.core().exactNow.flooredToMinute();
    int ticks = 0;
    for (auto _ : state) {
        const Timestamp now{minute.seconds + 0.25 * double(++ticks % 200)};
        QElapsedTimer timer;
        timer.start();
        list::advanceClock(bench.model, now);
        QCoreApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SimpleWindowClockTick)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// A new minute: the shown clock moves, the meeting and the free stretch are
// worded again, to the next frame.
void BM_SimpleWindowMinuteTick(benchmark::State& state) {
    SimpleBenchWorld bench(state);
    SimpleShown shown = showSimple(bench.model, bench.engine);
    if (!shown.window) {
        state.SkipWithError("the window was not made");
        return;
    }
    Timestamp now = bench.model.core().exactNow.flooredToMinute();
    for (auto _ : state) {
        now = Timestamp{now.seconds + 60};
        QElapsedTimer timer;
        timer.start();
        list::advanceClock(bench.model, now);
        waitForFrame(*shown.window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SimpleWindowMinuteTick)->Apply(bench::atUserSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
