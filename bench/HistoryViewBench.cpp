// History in a window over 5,000 entries of the last 90 days: opening it to
// its first frame, and a keystroke in its search to the next frame. Budgets:
// 100 ms to the first frame, 16 ms from a keystroke to its frame.
#include "day/HistoryModel.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"

#include "bench/ViewBench.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// The value is written win.history because a bare history inside HistoryView would name the view's
// own property and bind it to itself. Being required, the property must be given when the window
// is created.
const char* kHistoryQml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property HistoryModel history
    width: 820; height: 700; visible: true
    HistoryView { anchors.fill: parent; history: win.history; inWindow: true }
})";

// Members are built in this order and destroyed in reverse: the model needs the environment from
// world, and the engine goes before the model that its QML objects point into.
struct HistoryBench {
    HistoryBench() {
        model.core().savingStopped = true;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const Timestamp now = model.core().exactNow;
        const Activity::Kind kinds[] = {Activity::Kind::replied, Activity::Kind::markedDone, Activity::Kind::snoozed,
                                        Activity::Kind::dismissed, Activity::Kind::closedOnItsOwn};
        const char* titles[] = {"Budget review", "Hiring plan", "Launch checklist", "Quarterly numbers"};
        std::vector<Activity> log;
        for (int i = 0; i < 5000; ++i) {
            Activity a;
            a.id = QStringLiteral("a%1").arg(i);
            // Entry 0 lies 5000 * 1500 = 7,500,000 seconds back, about 86.8 days, and entry 4999
            // only 1500 seconds, so the whole log stays inside the 90 days.
            a.at = now - (5000 - i) * 1500; // oldest first, about 58 a day
            a.kind = kinds[i % 5];
            a.counterpart = QStringLiteral("Person %1").arg(i % 80);
            // The two remainders together repeat every 100 entries, giving 100 different titles
            // with 50 entries each. A quarter of the log, 1,250 entries, starts with Budget, the
            // word typed in the keystroke run.
            a.title = QString::fromLatin1(titles[i % 4]) + QStringLiteral(" %1").arg(i % 50);
            a.text = QStringLiteral("Thanks, that works for me.");
            log.push_back(std::move(a));
        }
        model.list().setActivity(std::move(log));
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    QQmlEngine engine;
};

// The window over `history`, once its first frame showed.
bench::MadeWindow showHistory(HistoryBench& bench, day::HistoryModel& history) {
    // The key must match the QML property's name. Only a pointer is passed, so the caller's
    // history has to outlive the window.
    return bench::makeWindow(bench.engine, kHistoryQml, QStringLiteral("file:///history.qml"),
                             {{QStringLiteral("history"), QVariant::fromValue(&history)}});
}

void BM_HistoryOpensToItsFirstFrame(benchmark::State& state) {
    HistoryBench bench;
    {
        // The engine loads the view's types once, untimed.
        day::HistoryModel warm(bench.model);
        // The returned window is a temporary, gone at the end of this statement and so before warm
        // is.
        showHistory(bench, warm);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        day::HistoryModel history(bench.model);
        // Declared after history so that it is destroyed first. Both are torn down after the time
        // is recorded, outside the measurement.
        bench::MadeWindow shown = showHistory(bench, history);
        if (!shown.window) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_HistoryOpensToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HistoryKeystrokeToItsFrame(benchmark::State& state) {
    HistoryBench bench;
    day::HistoryModel history(bench.model);
    bench::MadeWindow shown = showHistory(bench, history);
    if (!shown.window) {
        state.SkipWithError("the window did not show");
        return;
    }
    const QString typed[] = {QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("bud"), QStringLiteral("budg"),
                             QStringLiteral("budget"), QStringLiteral("budget 1"), QStringLiteral("")};
    int i = 0;
    for (auto _ : state) {
        // Seven is the length of typed: pass 0 sets "b", pass 5 "budget 1", and pass 7 starts over
        // with "b".
        history.setQuery(typed[i++ % 7]);
        QCoreApplication::processEvents();
        if (!bench::waitForFrame(*shown.window)) {
            state.SkipWithError("no frame came");
            return;
        }
    }
}
// Wall-clock time counts here, since CPU time would leave out whatever the thread sleeps while
// waiting for the frame.
BENCHMARK(BM_HistoryKeystrokeToItsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
