// How quickly the main window's homes switch and the Meeting notes page
// opens. Switching homes: a row of the sidebar chosen until the page frame
// has drawn the next frame (at most 50 ms), once a first home has been
// shown and the frame has had a moment to make the other pages ahead. Opening Meeting notes with 500
// stored records: the page's state and items made, in the app's running
// engine and window, until its first frame with the records the store's
// worker read (at most 100 ms); a counter says how many records were read
// on the main thread, which must stay 0, and "stateMs" the mean time until
// the state has its rows, before any item is made.

#include "bench/ViewBench.h"
#include "meetings/MeetingStore.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/ModelEnv.h"
#include "windows/pages/MeetingRows.h"
#include "windows/pages/MeetingsPage.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/ProductHomesView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <set>

namespace brx {
namespace {

using bench::waitForFrame;

const char* const kHomesQml = R"(import QtQuick
import Brenvix
Item {
    id: root
    property var homes
    width: 1240
    height: 800
    Row {
        anchors.fill: parent
        ProductSidebar { width: 212; height: parent.height; homes: root.homes }
        ProductPage { width: parent.width - 212; height: parent.height; homes: root.homes }
    }
})";

const char* const kMeetingsQml = R"(import QtQuick
import Brenvix
Item {
    id: root
    property var page
    width: 1000
    height: 800
    MeetingsPage { anchors.fill: parent; page: root.page }
})";

// 500 recordings, read as the store reads them; counts reads on the main thread.
class ManyRecords : public meetings::MeetingRecordSource {
  public:
    std::vector<MeetingRecord> readAll() override {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++readsOnMain;
        std::vector<MeetingRecord> all;
        for (int i = 0; i < 500; ++i) {
            MeetingRecord r;
            r.id = QStringLiteral("rec-%1").arg(i);
            r.title = QStringLiteral("Meeting %1").arg(i);
            r.start = Timestamp::now() - 3600.0 * (i + 20);
            r.end = r.start + 1800;
            r.attendees = {MeetingPerson{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), {}, {}}};
            all.push_back(r);
        }
        return all;
    }
    std::atomic<int> readsOnMain = 0;
};

struct Window {
    Window() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
        // As a window made in QML does for its engine: work left for later
        // runs between the window's frames.
        engine.setIncubationController(window.incubationController());
    }
    bool show(const char* qml, const QVariantMap& properties) {
        if (!component) {
            component = std::make_unique<QQmlComponent>(&engine);
            component->setData(qml, QUrl(QStringLiteral("qrc:/bench/ProductHomesBench.qml")));
        }
        root.reset(qobject_cast<QQuickItem*>(component->createWithInitialProperties(properties)));
        if (!root)
            return false;
        root->setParentItem(window.contentItem());
        window.resize(int(root->width()), int(root->height()));
        window.show();
        return waitForFrame(window);
    }
    // Keeps drawing for 1.5 s, time for the pages the frame makes ahead.
    void idle() {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 1500) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            window.update();
        }
    }
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickItem> root;
};

void BM_SwitchingHomes(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    // The Meeting notes home shows its page, over a store without records.
    std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::withoutFiles();
    windows::ProductHomesView homes(model, store.get());
    Window w;
    if (!w.show(kHomesQml, {{QStringLiteral("homes"), QVariant::fromValue(&homes)}})) {
        state.SkipWithError("the homes drew no frame");
        return;
    }
    // The first home shown, and a second for the pages the frame then makes
    // ahead between frames, as they are by the time a user picks another.
    homes.chooseHome(1);
    w.idle();
    int step = 1;
    double worst = 0;
    // The first showing of each home apart from the later ones: what a
    // first showing costs beyond a later one is making its page the first time.
    double worstFirst = 0;
    double worstAgain = 0;
    std::set<int> shown;
    QElapsedTimer t;
    for (auto _ : state) {
        const int home = 1 + step++ % 5;
        t.start();
        homes.chooseHome(home);
        QCoreApplication::processEvents();
        if (!waitForFrame(w.window)) {
            state.SkipWithError("no frame after the switch");
            return;
        }
        const double ms = t.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        double& kind = shown.insert(home).second ? worstFirst : worstAgain;
        kind = std::max(kind, ms);
    }
    state.counters["worstMs"] = worst;
    state.counters["worstFirstMs"] = worstFirst;
    state.counters["worstAgainMs"] = worstAgain;
    state.counters["items"] = double(bench::itemCount(w.root.get()));
}
BENCHMARK(BM_SwitchingHomes)->Unit(benchmark::kMillisecond);

void BM_OpeningMeetingNotesWith500Records(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    test::setNow(model, Timestamp::now());
    auto records = std::make_unique<ManyRecords>();
    ManyRecords* source = records.get();
    meetings::MeetingStore store(std::move(records));
    windows::MeetingRecorder recorder;
    windows::PageLookView look(model);
    // The app's one engine and window, up before the page opens; each
    // opening makes the page's state and items anew in them.
    Window w;
    {
        windows::MeetingsPageState warm(model, store, recorder, &look);
        if (!w.show(kMeetingsQml, {{QStringLiteral("page"), QVariant::fromValue(&warm)}})) {
            state.SkipWithError("the page drew no frame");
            return;
        }
        w.root.reset();
    }
    double worst = 0;
    double stateMs = 0;
    int items = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        // Each opening reads the records again, as after a new recording.
        store.recordsChanged();
        t.start();
        windows::MeetingsPageState page(model, store, recorder, &look);
        page.shown();
        while (!page.loaded() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        stateMs += t.nsecsElapsed() / 1e6;
        if (!page.loaded() || !w.show(kMeetingsQml, {{QStringLiteral("page"), QVariant::fromValue(&page)}})) {
            state.SkipWithError("the page drew no frame with its records");
            return;
        }
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        items = bench::itemCount(w.root.get());
        w.root.reset();
        if (page.records().size() != 500) {
            state.SkipWithError("the page has not all 500 records");
            return;
        }
    }
    state.counters["worstMs"] = worst;
    state.counters["stateMs"] = benchmark::Counter(stateMs, benchmark::Counter::kAvgIterations);
    state.counters["readsOnMain"] = double(source->readsOnMain.load());
    state.counters["items"] = items;
}
BENCHMARK(BM_OpeningMeetingNotesWith500Records)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same through the main window's page frame, as the app opens it: the
// frame up on Email with the other pages made ahead, then Meeting notes
// chosen until its first frame (the records still on their way from the
// worker); "recordsMs" is the mean time until they are drawn. Email again
// between.
void BM_OpeningMeetingNotesWith500RecordsInTheFrame(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    test::setNow(model, Timestamp::now());
    auto records = std::make_unique<ManyRecords>();
    ManyRecords* source = records.get();
    meetings::MeetingStore store(std::move(records));
    windows::ProductHomesView homes(model, &store);
    Window w;
    if (!w.show(kHomesQml, {{QStringLiteral("homes"), QVariant::fromValue(&homes)}})) {
        state.SkipWithError("the homes drew no frame");
        return;
    }
    homes.chooseHome(1);
    w.idle();
    double worst = 0;
    double recordsMs = 0;
    int items = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        store.recordsChanged();
        t.start();
        homes.chooseHome(2);
        QCoreApplication::processEvents();
        if (!waitForFrame(w.window)) {
            state.SkipWithError("no frame after the switch");
            return;
        }
        worst = std::max(worst, t.nsecsElapsed() / 1e6);
        // Not timed: until the records the worker read are drawn (the page
        // fades in meanwhile, a frame at a time).
        state.PauseTiming();
        windows::MeetingsPageState* page = homes.meetingsPage();
        while ((!page || !page->loaded()) && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            page = homes.meetingsPage();
        }
        if (!page || !page->loaded() || !waitForFrame(w.window) || page->records().size() != 500) {
            state.SkipWithError("the page drew no frame with its 500 records");
            return;
        }
        recordsMs += t.nsecsElapsed() / 1e6;
        items = bench::itemCount(w.root.get());
        homes.chooseHome(1);
        QCoreApplication::processEvents();
        (void)waitForFrame(w.window);
        state.ResumeTiming();
    }
    state.counters["worstMs"] = worst;
    state.counters["recordsMs"] = benchmark::Counter(recordsMs, benchmark::Counter::kAvgIterations);
    state.counters["readsOnMain"] = double(source->readsOnMain.load());
    state.counters["items"] = items;
}
BENCHMARK(BM_OpeningMeetingNotesWith500RecordsInTheFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
