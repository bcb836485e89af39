// The simple look's History as drawn, over a log of 5,000 entries (the most
// the history keeps): opening the page to its first frame, and a keystroke
// in its search to the next frame (a letter more or less, over some
// thousand entries that match).
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_SimpleHistoryViewBench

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
        const Activity::Kind kinds[] = {Activity::Kind::replied, Activity::Kind::markedDone, Activity::Kind::snoozed,
                                        Activity::Kind::dismissed, Activity::Kind::closedOnItsOwn};
        const char* titles[] = {"Budget review", "Hiring plan", "Launch checklist", "Quarterly numbers"};
        std::vector<Activity> log;
        for (int i = 0; i < 5000; ++i) {
            Activity a;
            a.id = QStringLiteral("a%1").arg(i);
            a.at = now - 90.0 * 86400 * i / 5000;
            a.kind = kinds[i % std::size(kinds)];
            a.source = LoopSource::gmail;
            a.counterpart = QStringLiteral("Person %1").arg(i % 60);
            a.title = QString::fromLatin1(titles[i % std::size(titles)]) + QStringLiteral(" %1").arg(i);
            a.text = QStringLiteral("Thanks, the numbers are attached.");
            log.push_back(std::move(a));
        }
        model.list().setActivity(std::move(log));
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
