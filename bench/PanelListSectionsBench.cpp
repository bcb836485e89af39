// The panel's list with 500 cards shown (the fold opened): one card
// changing its place, going and coming back, carried to the next frame.
// The list follows by inserting, removing and moving rows, never by a
// reset; each iteration checks that no reset came. The same over the
// saved states of 5,000 cards with 1,000 people and 20,000 with 4,000, all
// their cards that need the user shown, a card from the middle of the list
// changing.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_PanelListSectionsBench

#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "panel/PanelListSections.h"
#include "panel/PanelView.h"
#include "panel/PanelViewState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

constexpr int kCards = 500;

// A card changed in turn, and the rank it goes back to.
struct Moving {
    QString id;
    double rank = 0;
};

// Fills the list, the benchmark's own 500 cards or a saved state of `size`;
// the cards that change in turn, seven from the middle of the list.
std::vector<Moving> fillList(AppModel& model, const std::optional<bench::UserSize>& size) {
    std::vector<Moving> moving;
    if (size) {
        bench::loadUserSized(model, *size);
        const std::vector<Loop>& shown = model.needsYou();
        for (std::size_t i = shown.size() / 2; i < shown.size() && moving.size() < 7; ++i)
            moving.push_back({shown[i].id, shown[i].rank});
    } else {
        std::vector<Loop> loops;
        loops.reserve(kCards);
        for (int i = 0; i < kCards; ++i) {
            Loop l = test::rankedReply(QStringLiteral("gmail:%1").arg(i), 0.2 + (i % 397) / 500.0,
                                       model.core().exactNow - 60.0 * (i + 1));
            l.title = QStringLiteral("Budget for the spring launch, part %1").arg(i);
            l.counterpart = QStringLiteral("Person %1").arg(i % 300);
            loops.push_back(std::move(l));
        }
        model.core().setLoops(std::move(loops));
        for (int i = 250; i < 257; ++i)
            moving.push_back({QStringLiteral("gmail:%1").arg(i), 0.2 + (250 % 397) / 500.0});
    }
    model.markPlanStarted();
    // The plain look: the cards as one run under the head row.
    Preferences prefs = model.core().prefs();
    prefs.glassSea = false;
    model.core().setPrefs(prefs);
    return moving;
}

const char* const kListQml = R"(import QtQuick
import Brenvix
Item {
    id: root
    property var sections
    width: 420
    height: 900
    // Scrolled as in the panel: only what the window shows is drawn.
    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: list.height
        PanelListSections { id: list; width: 400; sections: root.sections; scroller: flick }
    }
})";

struct ListBench {
    explicit ListBench(const std::optional<bench::UserSize>& size, bool drawn = true) {
        moving = fillList(model, size);
        shown = size ? int(model.needsYou().size()) : kCards;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
        state.inWindow = true;
        state.showAll = true;
        sections = std::make_unique<PanelListSectionsModel>(model, state);
        sections->setInputs(list::computeListInputs(model, state));
        if (!drawn)
            return;
        QQmlComponent component(&engine);
        component.setData(kListQml, QUrl(QStringLiteral("qrc:/bench/PanelListSectionsBench.qml")));
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("sections"), QVariant::fromValue(sections.get())}})));
        if (root) {
            root->setParentItem(window.contentItem());
            window.resize(420, 900);
            window.show();
        }
    }
    // Works the list's inputs out afresh, as the panel does after a change.
    void follow() { sections->setInputs(list::computeListInputs(model, state)); }

    test::ModelWorld world;
    AppModel model{world.env()};
    std::vector<Moving> moving;
    // The cards the list shows.
    int shown = 0;
    QQmlEngine engine;
    PanelViewState state;
    std::unique_ptr<PanelListSectionsModel> sections;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

// The list's card stack once the list has drawn its first frame; null, with
// the bench skipped, when it drew none or has no stack.
CardStackModel* drawnCards(ListBench& bench, benchmark::State& state) {
    if (!bench.root || !waitForFrame(bench.window)) {
        state.SkipWithError("the list drew no frame");
        return nullptr;
    }
    CardStackModel* cards = bench.sections->stack(QStringLiteral("cards"));
    if (!cards)
        state.SkipWithError("the list has no card stack");
    return cards;
}

void BM_OneCardChangesItsPlace(benchmark::State& state) {
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    ListBench bench(size);
    CardStackModel* cards = drawnCards(bench, state);
    if (!cards)
        return;
    if (cards->rowCount() != bench.shown || bench.moving.size() != 7) {
        state.SkipWithError(QStringLiteral("the list shows %1 of its %2 cards (%3 need the user)").arg(cards->rowCount()).arg(bench.shown).arg(bench.model.needsYou().size()).toStdString().c_str());
        return;
    }
    QSignalSpy resets(cards, &QAbstractItemModel::modelReset);
    int step = 0;
    double modelMs[4] = {0, 0, 0, 0}, frameMs[4] = {0, 0, 0, 0};
    QElapsedTimer t;
    for (auto _ : state) {
        // The card moves to the top by its rank, then back; then it goes
        // (done) and comes back (open again).
        // One card goes through the four changes before the next card
        // takes its turn, so that each change does what it says.
        const Moving& card = bench.moving[std::size_t(step / 4 % 7)];
        const int phase = step++ % 4;
        t.start();
        bench.model.changeLoop(card.id, [&](Loop& l) {
            if (phase == 0)
                l.rank = 0.99;
            else if (phase == 1)
                l.rank = card.rank;
            else
                l.status = phase == 2 ? Loop::Status::done : Loop::Status::open;
        });
        bench.follow();
        modelMs[phase] += t.nsecsElapsed() / 1e6;
        t.start();
        if (!waitForFrame(bench.window)) {
            state.SkipWithError("no frame after the change");
            return;
        }
        frameMs[phase] += t.nsecsElapsed() / 1e6;
    }
    for (int p = 0; p < 4; ++p) {
        state.counters[QStringLiteral("model%1").arg(p).toStdString()] = modelMs[p] * 4 / step;
        state.counters[QStringLiteral("frame%1").arg(p).toStdString()] = frameMs[p] * 4 / step;
    }
    if (resets.count() > 0)
        state.SkipWithError("the list was reset");
}
BENCHMARK(BM_OneCardChangesItsPlace)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// One card row made as the list makes it when a card comes into view: a
// resting card in the card layout over the card's real view, not yet
// prepared for the focus, laid out and drawn to the next frame, then let
// go. Counts the objects a row makes.
const char* const kRowQml = R"(import QtQuick
import Brenvix
WashRow {
    id: row
    property var card
    width: 400
    height: shown.height
    still: true
    Loader {
        id: shown
        width: row.width
        height: item ? item.implicitHeight : 0
        sourceComponent: LoopCard {
            layout: "card"
            position: "middle"
            prepared: false
            card: row.card
        }
    }
})";

int objectsUnder(const QObject* object) { return int(object->findChildren<QObject*>().size()) + 1; }

void BM_OneCardRowMade(benchmark::State& state) {
    ListBench bench(std::nullopt);
    CardStackModel* cards = drawnCards(bench, state);
    if (!cards)
        return;
    // A card far below the fold, whose row the list has not made.
    const QModelIndex index = cards->index(400, 0);
    auto* card = index.isValid() ? index.data(CardStackModel::CardRole).value<QObject*>() : nullptr;
    if (!card) {
        state.SkipWithError("no card view for the row");
        return;
    }
    QQmlComponent component(&bench.engine);
    component.setData(kRowQml, QUrl(QStringLiteral("qrc:/bench/PanelListSectionsRowBench.qml")));
    double makeMs = 0;
    int objects = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        std::unique_ptr<QQuickItem> row(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(card)}})));
        makeMs += t.nsecsElapsed() / 1e6;
        if (!row) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        // Away from the window's corner, where a pointer would rest on it.
        row->setPosition(QPointF(10, 400));
        row->setParentItem(bench.window.contentItem());
        objects = objectsUnder(row.get());
        if (!waitForFrame(bench.window)) {
            state.SkipWithError("no frame with the row");
            return;
        }
        state.PauseTiming();
        row.reset();
        waitForFrame(bench.window);
        state.ResumeTiming();
    }
    state.counters["make"] = makeMs / std::max<int64_t>(1, state.iterations());
    state.counters["objects"] = objects;
}
BENCHMARK(BM_OneCardRowMade)->Unit(benchmark::kMillisecond);

// A frame of the list with nothing changed, for comparison.
void BM_AFrameWithoutAChange(benchmark::State& state) {
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    ListBench bench(size);
    waitForFrame(bench.window);
    for (auto _ : state)
        waitForFrame(bench.window);
}
BENCHMARK(BM_AFrameWithoutAChange)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// The list's own work for one change, without drawing: the inputs, the
// facts and the parts, followed by the rows.
void BM_OneCardChangesWithoutDrawing(benchmark::State& state) {
    const std::optional<bench::UserSize> size = bench::userSizeOf(state);
    ListBench bench(size, /*drawn=*/false);
    if (bench.moving.size() != 7) {
        state.SkipWithError("the list has too few cards");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const QString& id = bench.moving[std::size_t(step % 7)].id;
        const bool done = step++ % 2 == 0;
        bench.model.changeLoop(id, [&](Loop& l) { l.status = done ? Loop::Status::done : Loop::Status::open; });
        bench.follow();
    }
}
BENCHMARK(BM_OneCardChangesWithoutDrawing)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) {
    return brx::bench::runViewBenchmarks(argc, argv);
}
