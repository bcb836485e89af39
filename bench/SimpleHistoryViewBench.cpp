// The simple look's History as drawn, over a log of 5,000 entries (the most
// the history keeps): opening the page to its first frame, and a keystroke
// in its search to the next frame (a letter more or less, over some
// thousand entries that match).
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_SimpleHistoryViewBench

#include "bench/HistoryLog.h"
#include "bench/ViewBench.h"
#include "model/Activity.h"
#include "model/ListState.h"
#include "windows/SimpleHistory.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <iterator>

namespace brx {
namespace {

using bench::waitForFrame;

const char* const kHistoryQml = R"(import QtQuick
import Brenvix
Window {
    id: win
    required property HistoryListModel history
    width: 960; height: 620; visible: true
    SimpleHistory { anchors.fill: parent; history: win.history }
})";

struct HistoryWorld : bench::WindowBenchWorld {
    HistoryWorld() {
        const Timestamp now = model.core().exactNow;
        model.list().setActivity(bench::historyLog(now, 5000));
        model.list().setHistoryOpen(true);
    }
};

void BM_HistoryOpensToItsFirstFrame(benchmark::State& state) {
    HistoryWorld world;
    {
        // The engine loads the page's types once, untimed.
        windows::HistoryListModel warm(world.model);
        bench::makeWindow(world.engine, kHistoryQml, QStringLiteral("qrc:/bench/History.qml"),
                          {{QStringLiteral("history"), QVariant::fromValue(&warm)}});
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        windows::HistoryListModel history(world.model);
        bench::MadeWindow shown =
            bench::makeWindow(world.engine, kHistoryQml, QStringLiteral("qrc:/bench/History.qml"),
                              {{QStringLiteral("history"), QVariant::fromValue(&history)}});
        if (!shown.window) {
            state.SkipWithError("the page made no window");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_HistoryOpensToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryKeystrokeToTheNextFrame(benchmark::State& state) {
    HistoryWorld world;
    windows::HistoryListModel history(world.model);
    bench::MadeWindow shown = bench::makeWindow(world.engine, kHistoryQml, QStringLiteral("qrc:/bench/History.qml"),
                                                {{QStringLiteral("history"), QVariant::fromValue(&history)}});
    if (!shown.window) {
        state.SkipWithError("the page made no window");
        return;
    }
    history.toggleSearch();
    bool longer = false;
    for (auto _ : state) {
        history.setQuery(longer ? QStringLiteral("review 1") : QStringLiteral("review "));
        longer = !longer;
        if (!waitForFrame(*shown.window)) {
            state.SkipWithError("the page drew no frame");
            return;
        }
    }
}
BENCHMARK(BM_HistoryKeystrokeToTheNextFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
