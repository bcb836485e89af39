// Opening a setup sheet from the accounts page: the time from asking for
// the sheet (Google's, Slack's, Linear's guide, GitHub's code sheet) to the
// frame that shows it, over a model with each sheet's secrets stored.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_SetupSheetBench

#include "bench/ViewBench.h"
#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "ui/LocalOnlyNetwork.h"
#include "windows/AccountSettingsPage.h"

#include "tests/support/ModelEnv.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

// Drives the accounts page's setup sheets from C++: a run builds a consented model with secrets,
// puts an AccountSettingsPage over it and hands that page to a QML window holding AccountSheets.
// Control then passes only through the page, whose closeSetup and openSetup change what the window
// draws. A frame is awaited after each call, and only the opening half is on the clock.
const char* const kSheetsQml = R"(import QtQuick
import Brenvix
Window {
    id: window
    width: 640; height: 900; visible: true
    property AccountSettingsPage page
    AccountSheets { anchors.fill: parent; page: window.page }
})";

void BM_OpenASetupSheet(benchmark::State& state) {
    // The argument is a SetupSheet value cast to int at the registration below and cast back here,
    // so each Arg gives one sheet its own row.
    const auto sheet = SetupSheet(state.range(0));
    test::ModelWorld world;
    AppModel model{world.env()};
    model.core().mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.googleClientID = QStringLiteral("1234-abc.apps.googleusercontent.com");
        p.dataSharingAgreedAt = Timestamp{1};
    });
    model.sources().setSecrets({{QString(Keychain::googleClientSecret), QStringLiteral("GOCSPX-bench")},
                                {QString(Keychain::slackUserToken), QStringLiteral("xoxp-bench")},
                                {QString(Keychain::slackAppToken), QStringLiteral("xapp-bench")},
                                {QString(Keychain::linearApiKey), QStringLiteral("lin_api_bench")}});
    windows::AccountSettingsPage page(model);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    component.setData(kSheetsQml, QUrl(QStringLiteral("file:///setup-sheet-bench.qml")));
    // The window is declared after the page, the engine and the component, so it is destroyed
    // first, while the objects its bindings use still exist.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("page"), QVariant::fromValue(&page)}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        state.SkipWithError("the sheets did not load");
        return;
    }
    waitForFrame(*window);
    for (auto _ : state) {
        // Closing and its frame are kept off the clock. Without that wait, the frame awaited after
        // openSetup could be one still owed to the closing. In the first round no sheet has been
        // opened yet.
        state.PauseTiming();
        page.closeSetup();
        waitForFrame(*window);
        state.ResumeTiming();
        page.openSetup(sheet);
        waitForFrame(*window);
    }
    state.SetLabel(enumText(sheet).toStdString());
}
BENCHMARK(BM_OpenASetupSheet)
    ->Arg(int(SetupSheet::google))
    ->Arg(int(SetupSheet::slack))
    ->Arg(int(SetupSheet::linear))
    ->Arg(int(SetupSheet::github))
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
