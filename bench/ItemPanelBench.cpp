// The item panel: the time from opening an item (a 20 KB mail, three
// earlier exchanges with its person, a 2,000-character draft) to the next
// frame, and from a key typed in its reply to the next frame.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_ItemPanelBench

#include "bench/ManyReplies.h"
#include "bench/ViewBench.h"
#include "itempanel/ItemPanel.h"
#include "itempanel/ItemSkyHeader.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "itempanel/ItemBody.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

QString longMail() {
    const QString paragraph = QStringLiteral(
        "Thanks for the notes from Tuesday. We went through the budget again with the venue team and "
        "the catering numbers hold, but the travel line still uses last year's rates and the print "
        "estimate is missing; can you send the new figures before Friday so we can sign?\n\n");
    QString mail;
    while (mail.size() < 20000)
        mail += paragraph;
    return mail;
}

QString longDraft() {
    const QString sentence = QStringLiteral("Happy to send the figures by Thursday, with the new rates. ");
    QString draft;
    while (draft.size() < 2000)
        draft += sentence;
    return draft;
}

void fill(AppModel& model) {
    std::vector<Loop> loops;
    for (int i = 0; i < 4; ++i) {
        Loop l = test::gmailReply(QStringLiteral("gmail:%1").arg(i), longDraft());
        l.message = longMail();
        l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
        l.receivedAt = model.core().exactNow - 3600.0 * (i + 1);
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
}

const char* const kPanelQml = R"(import QtQuick
import Brenvix
Window {
    width: 760; height: 900; visible: true
    property alias panel: view.panel
    ItemPanel { id: view; anchors.fill: parent }
})";

struct Shown {
    std::unique_ptr<ItemPanelModel> panel;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

// The panel's window from `qml`, with its model showing `id` as the chosen
// item when one is given, once its first frame showed.
Shown showIn(AppModel& model, QQmlEngine& engine, const char* qml, const QString& url, const QString& id = {}) {
    Shown shown;
    shown.panel = std::make_unique<ItemPanelModel>(model);
    if (!id.isEmpty()) {
        shown.panel->setLoopId(id);
        shown.panel->body().setChosen(true);
    }
    bench::MadeWindow made =
        bench::makeWindow(engine, qml, url, {{QStringLiteral("panel"), QVariant::fromValue(shown.panel.get())}});
    shown.made = std::move(made.made);
    shown.window = made.window;
    return shown;
}

Shown show(AppModel& model, QQmlEngine& engine) {
    return showIn(model, engine, kPanelQml, QStringLiteral("file:///item-panel-bench.qml"));
}

// The simple window's pane alone: its 739 by 652 points beside the list,
// over 500 short replies from 40 people, 200 of them still open.
const char* const kPaneQml = R"(import QtQuick
import Brenvix
Window {
    width: 739; height: 652; visible: true
    property alias panel: view.panel
    ItemPanel { id: view; anchors.fill: parent }
})";

Shown showPane(AppModel& model, QQmlEngine& engine, const QString& id) {
    return showIn(model, engine, kPaneQml, QStringLiteral("file:///item-pane-bench.qml"), id);
}

struct PaneBench : bench::WindowBenchWorld {
    PaneBench() { bench::fillManyReplies(model, 500, 200); }
};

// The pane made, with its model, to its first frame.
void BM_OpenThePane(benchmark::State& state) {
    PaneBench bench;
    (void)showPane(bench.model, bench.engine, QStringLiteral("gmail:0")); // the engine's first load of the types
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Shown shown = showPane(bench.model, bench.engine, QStringLiteral("gmail:0"));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!shown.window) {
            state.SkipWithError("the pane did not load");
            return;
        }
    }
}
BENCHMARK(BM_OpenThePane)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The pane moved to the next open item, to the next frame.
void BM_StepThePane(benchmark::State& state) {
    PaneBench bench;
    Shown shown = showPane(bench.model, bench.engine, QStringLiteral("gmail:0"));
    if (!shown.window) {
        state.SkipWithError("the pane did not load");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shown.panel->setLoopId(QStringLiteral("gmail:%1").arg(++next % 200));
        waitForFrame(*shown.window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_StepThePane)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// The pane's models and the sky header over it moved to the next open item,
// without drawing.
void BM_StepThePaneViewsOnly(benchmark::State& state) {
    PaneBench bench;
    ItemPanelModel panel(bench.model);
    ItemSkyHeaderView sky(panel.body());
    sky.setWidth(739);
    panel.body().setChosen(true);
    int next = 0;
    for (auto _ : state)
        panel.setLoopId(QStringLiteral("gmail:%1").arg(++next % 200));
}
BENCHMARK(BM_StepThePaneViewsOnly)->Unit(benchmark::kMillisecond);

// A panel in a window over the four mails, loaded and drawn once.
struct Bench {
    Bench() {
        fill(model);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
        shown = show(model, engine);
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    QQmlEngine engine;
    Shown shown;
};

void BM_OpenAnItem(benchmark::State& state) {
    Bench bench;
    if (!bench.shown.window) {
        state.SkipWithError("the panel did not load");
        return;
    }
    int next = 0;
    for (auto _ : state) {
        bench.shown.panel->setLoopId(QStringLiteral("gmail:%1").arg(next++ % 4));
        waitForFrame(*bench.shown.window);
    }
}
BENCHMARK(BM_OpenAnItem)->Unit(benchmark::kMillisecond);

void BM_TypeInTheReply(benchmark::State& state) {
    Bench bench;
    if (!bench.shown.window) {
        state.SkipWithError("the panel did not load");
        return;
    }
    bench.shown.panel->setLoopId(QStringLiteral("gmail:0"));
    waitForFrame(*bench.shown.window);
    bench.shown.panel->body().setEditing(true);
    waitForFrame(*bench.shown.window);
    for (auto _ : state) {
        QTest::sendKeyEvent(QTest::Click, bench.shown.window, Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
        waitForFrame(*bench.shown.window);
    }
}
BENCHMARK(BM_TypeInTheReply)->Unit(benchmark::kMillisecond);

// The views' own work for one key, without drawing: what the body and the
// views of the panel work out again.
void BM_TypeInTheReplyViewsOnly(benchmark::State& state) {
    test::ModelWorld world;
    AppModel model{world.env()};
    fill(model);
    ItemPanelModel panel(model);
    panel.setLoopId(QStringLiteral("gmail:0"));
    panel.body().setEditing(true);
    QString typed = panel.body().draft();
    for (auto _ : state) {
        typed += u'a';
        panel.body().setDraft(typed);
    }
}
BENCHMARK(BM_TypeInTheReplyViewsOnly)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
