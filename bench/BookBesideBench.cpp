// Turning the day book beside the list: 90 days of history (20,000
// entries) and 300 open cards; each step turns the book from the index (one
// day further back, then to today again), the page pane and the index read
// the model again as the event loop lets them, and the time runs until the
// window shows its next frame. A search keystroke in the index is timed
// too, to its results.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_BookBesideBench

#include "bench/ViewBench.h"
#include "day/BookIndex.h"
#include "day/BookPageBeside.h"
#include "day/BookView.h"
#include "day/DayBookPages.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

Timestamp at(int h, int mi) { return test::local(test::kWednesday, h, mi); }

struct BookBench {
    BookBench() {
        model.core().mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, at(15, 0));
        std::vector<Activity> log;
        log.reserve(20000);
        const char* const titles[] = {"Budget review", "Hiring plan", "Board deck", "Launch page", "Offsite"};
        for (int i = 0; i < 20000; ++i) {
            Activity a;
            a.id = QStringLiteral("a%1").arg(i);
            // Newest first, over the 90 days back from now.
            a.at = at(15, 0) - 60.0 - i * (90.0 * 86400 / 20000);
            a.kind = i % 3 == 0 ? Activity::Kind::markedDone : Activity::Kind::replied;
            a.counterpart = QStringLiteral("Person %1").arg(i % 400);
            a.title = QString::fromLatin1(titles[i % 5]) + QStringLiteral(" %1").arg(i);
            log.push_back(std::move(a));
        }
        model.list().setActivity(std::move(log));
        std::vector<Loop> loops;
        for (int i = 0; i < 300; ++i) {
            Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.5, at(9, 0) - i * 600.0);
            l.title = QStringLiteral("Question %1").arg(i);
            l.counterpart = QStringLiteral("Person %1").arg(i);
            loops.push_back(std::move(l));
        }
        model.core().setLoops(std::move(loops));
        model.list().setHistoryOpen(true);
    }
    test::ModelWorld world;
    AppModel model{world.env()};
};

const char* kBesideQml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var page
    required property var book
    width: 1240; height: 800; visible: true
    BookIndex { x: 0; width: 340; height: parent.height; book: win.book }
    BookPageBeside { x: 340; width: 900; height: parent.height; page: win.page }
})";

// The index and the page pane side by side in a window, shown.
struct Beside {
    explicit Beside(AppModel& model) : page(model), index(model) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shown = bench::makeWindow(engine, kBesideQml, QStringLiteral("file:///book.qml"),
                                  {{QStringLiteral("page"), QVariant::fromValue(&page)},
                                   {QStringLiteral("book"), QVariant::fromValue(&index)}});
    }
    day::BookPageBesideModel page;
    day::BookIndexState index;
    QQmlEngine engine;
    bench::MadeWindow shown;
};

void BM_TurningAPageToItsNextFrame(benchmark::State& state) {
    BookBench bench;
    Beside beside(bench.model);
    if (!beside.shown.window) {
        state.SkipWithError("the window did not show");
        return;
    }
    bench::MadeWindow& shown = beside.shown;
    const std::vector<Book::Page> pages = day::bookPages(bench.model);
    size_t next = 1;
    for (auto _ : state) {
        day::turnBook(bench.model, pages[next]);
        next = next + 1 < std::min<size_t>(pages.size(), 8) ? next + 1 : 0;
        // The models read again on the next turn of the loop, then the frame.
        QCoreApplication::processEvents();
        if (!bench::waitForFrame(*shown.window)) {
            state.SkipWithError("no frame came");
            return;
        }
    }
}
BENCHMARK(BM_TurningAPageToItsNextFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a turn costs without the frame: the page list, and each pane's
// reading of the model.
void BM_TheParts(benchmark::State& state) {
    BookBench bench;
    day::BookPageBesideModel page(bench.model);
    day::BookIndexState index(bench.model);
    const int part = int(state.range(0));
    for (auto _ : state) {
        if (part == 0)
            benchmark::DoNotOptimize(day::bookPages(bench.model));
        else if (part == 1)
            page.refresh();
        else
            index.refresh();
    }
}
BENCHMARK(BM_TheParts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ASearchKeystrokeToItsResults(benchmark::State& state) {
    BookBench bench;
    day::BookIndexState index(bench.model);
    const QString typed[] = {QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("bud"),
                             QStringLiteral("budg"), QStringLiteral("budget 1")};
    size_t i = 0;
    auto* results = qobject_cast<day::BookResultsModel*>(index.results());
    for (auto _ : state) {
        index.setQuery(typed[i]);
        // What the view reads of them: the rows of its first screen.
        for (int row = 0; row < std::min(results->rowCount(), 30); ++row)
            benchmark::DoNotOptimize(results->data(results->index(row), day::BookResultsModel::entry));
        i = (i + 1) % std::size(typed);
    }
}
BENCHMARK(BM_ASearchKeystrokeToItsResults)->Unit(benchmark::kMillisecond);

// The same keystrokes typed into the index in the window, each to the frame
// that shows its results.
void BM_ASearchKeystrokeToItsNextFrame(benchmark::State& state) {
    BookBench bench;
    Beside beside(bench.model);
    if (!beside.shown.window) {
        state.SkipWithError("the window did not show");
        return;
    }
    day::BookIndexState& index = beside.index;
    bench::MadeWindow& shown = beside.shown;
    const QString typed[] = {QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("bud"),
                             QStringLiteral("budg"), QStringLiteral("budget 1")};
    size_t i = 0;
    for (auto _ : state) {
        index.setQuery(typed[i]);
        i = (i + 1) % std::size(typed);
        if (!bench::waitForFrame(*shown.window)) {
            state.SkipWithError("no frame came");
            return;
        }
    }
}
BENCHMARK(BM_ASearchKeystrokeToItsNextFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
