// Opening the chat about today: a window laid with the chat beside the
// beach, over a hub whose library holds 200 saved chats, timed from asking
// for the window to its first frame (the engine has loaded the types once,
// untimed). The chat pane is the place's slot.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_ChatHubPlacesBench

#include "bench/ViewBench.h"
#include "chat/ChatHub.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatLibrary.h"
#include "context/ContextIndexState.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// The required property has to be handed over when the window is created, which makeWindow does
// with its map of properties. The window is visible from the start, so a frame follows without a
// separate call to show it.
const char* kTodayQml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    required property var places
    width: 420; height: 800; visible: true
    TodayChatBeside { anchors.fill: parent; places: win.places }
})";

// Holds what all rounds share: a model set up for chat with 200 saved chats, and the QML engine.
// The members' order matters: the model is built from the world's environment, so the world comes
// first, and on the way out the engine goes before the model.
struct TodayBench {
    TodayBench() {
        model.core().savingStopped = true;
        model.core().mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.contextSearch = true;
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = 1000;
        });
        auto index = std::make_shared<ContextIndexState>();
        index->gateOverride = true;
        model.agents().contextIndex = index;
        const Timestamp now = model.env().clock->now();
        for (int n = 0; n < 200; ++n) {
            // Each chat is about a different person and ten minutes older than the one before, so
            // the last, n = 199, is a little over 33 hours old.
            ChatThread thread =
                chat::newChatThread(ChatScope::ofPerson(QStringLiteral("p%1@acme.example").arg(n)), ChatAgent::codex,
                                    now - 600.0 * n);
            thread.title = QStringLiteral("Where is the order form %1?").arg(n);
            model.agents().chats().library().save(thread);
        }
        // The prefix under which Qt puts QML modules built into the program; the import of Brenvix
        // in the window's text is looked up there.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    test::ModelWorld world;
    AppModel model{world.env()};
    QQmlEngine engine;
};

void BM_OpenTodayChatToItsFirstFrame(benchmark::State& state) {
    TodayBench bench;
    {
        // One untimed round leaves the loaded types in the engine, which the timed rounds use
        // again. The window is a temporary, so it is gone before the places model it points at.
        chat::ChatPlacesModel warm(bench.model);
        bench::makeWindow(bench.engine, kTodayQml, QStringLiteral("file:///today.qml"),
                          {{QStringLiteral("places"), QVariant::fromValue(static_cast<QObject*>(&warm))}});
    }
    double longestMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Made after the timer starts, so building the places model counts as part of opening. It
        // is declared before the window and so outlives it.
        chat::ChatPlacesModel places(bench.model);
        bench::MadeWindow shown =
            bench::makeWindow(bench.engine, kTodayQml, QStringLiteral("file:///today.qml"),
                              {{QStringLiteral("places"), QVariant::fromValue(static_cast<QObject*>(&places))}});
        if (!shown.window) {
            state.SkipWithError("the window showed no frame");
            return;
        }
        // Read before the window and its model are torn down at the end of the round, which keeps
        // their destruction out of the reported time.
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        longestMs = std::max(longestMs, seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["longestMs"] = longestMs;
}
// Manual time is what makes the seconds set in the loop count; the loop's own clock would include
// the teardown.
BENCHMARK(BM_OpenTodayChatToItsFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
