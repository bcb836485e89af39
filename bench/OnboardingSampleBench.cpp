// The sample page of the first run under the one-second clock: the cost of
// one tick (the model's clock moving and everything the page binds to
// answering it), over 60 ticks that cross a minute, with the page on screen.
// The cards must not be made again.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_OnboardingSampleBench

#include "bench/ViewBench.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/Moment.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/ModelEnv.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingSample.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

const char* const kSamplePageQml = R"(import QtQuick
import Brenvix
Window {
    id: shown
    width: 520; height: 470; visible: true
    required property OnboardingFlow flow
    OnboardingSamplePage { anchors.fill: parent; flow: shown.flow }
})";

void BM_SamplePageTicks(benchmark::State& state) {
    AppModel model{test::modelEnv()};
    model.core().savingStopped = true;
    const Timestamp start = Timestamp{800000000};
    test::setNow(model, start);
    model.loadDemoData();
    windows::OnboardingFlow flow{model};
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    component.setData(kSamplePageQml, QUrl(QStringLiteral("bench:OnboardingSamplePage.qml")));
    std::unique_ptr<QObject> window(component.createWithInitialProperties(
        {{QStringLiteral("flow"), QVariant::fromValue(&flow)}}));
    if (!window) {
        state.SkipWithError(component.errorString().toUtf8().constData());
        return;
    }
    QCoreApplication::processEvents();
    auto* page = window->findChild<windows::SamplePage*>();
    const int builds = page ? page->builds() : -1;
    double second = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int tick = 0; tick < 60; ++tick)
            list::advanceClock(model, Timestamp{start.seconds + ++second});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9 / 60.0);
    }
    if (!page || page->builds() != builds)
        state.SkipWithError("the ticks made the sample cards again");
}
BENCHMARK(BM_SamplePageTicks)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
