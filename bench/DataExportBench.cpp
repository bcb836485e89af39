// The export of a user's records at a large size: 5,000 cards and 10,000
// history entries. The main thread only copies the records (the time the
// window waits); the export's worker encodes and writes them (the time the
// user waits for "Saved to …"), measured whole through a file. The layout
// step alone is measured twice on the same compact text: our indenter, and
// a read into QJsonDocument written back indented, which it replaced.

#include "service/YourData.h"

#include "bench/QtBenchMain.h"
#include "foundation/CodecDates.h"
#include "foundation/JsonPretty.h"
#include "foundation/JsonWriter.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "service/YourDataExport.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

// 5,000 of the user's cards and 10,000 history entries.
void fill(AppModel& model) {
    std::vector<Loop> loops;
    for (int i = 0; i < 5000; ++i) {
        Loop l = test::fullLoop(i);
        l.isDemo = false;
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    std::vector<Activity> history;
    for (int i = 0; i < 10000; ++i) {
        Activity a;
        a.id = QStringLiteral("h%1").arg(i);
        a.at = Timestamp{800000000.0 - i * 60};
        a.title = QStringLiteral("Answered the question about the plan, number %1").arg(i);
        a.counterpart = QStringLiteral("Person %1").arg(i % 40);
        history.push_back(std::move(a));
    }
    model.list().setActivity(std::move(history));
}

void BM_ExportOf5000CardsAnd10000Entries(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model);
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::expected<QByteArray, QString> out = data::exportData(model);
        bytes = out ? out->size() : -1;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["fileMB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_ExportOf5000CardsAnd10000Entries)->Unit(benchmark::kMillisecond);

void BM_ExportCopyOnTheMainThread(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model);
    for (auto _ : state)
        benchmark::DoNotOptimize(data::makeDataExport(model));
}
BENCHMARK(BM_ExportCopyOnTheMainThread)->Unit(benchmark::kMillisecond);

// The whole save as the user waits for it, and the longest the main thread
// could not run meanwhile: the copy made at the press, or the longest gap
// between the turns of a timer firing as often as it can.
void BM_SaveExportThroughItsWorker(benchmark::State& state) {
    AppModel model(test::modelEnv());
    fill(model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.json"));
    double longestBlockMs = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        QTimer ticks;
        ticks.setInterval(0);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestBlockMs = std::max(longestBlockMs, double(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
        since.start();
        QCoro::Task<std::optional<QString>> saving = data::saveExport(model, path);
        ticks.start();
        const std::optional<QString> failed = QCoro::waitFor(std::move(saving));
        if (failed)
            state.SkipWithError(qPrintable(*failed));
    }
    state.counters["mainBlockedMs"] = longestBlockMs;
}
BENCHMARK(BM_SaveExportThroughItsWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray compactExport() {
    AppModel model(test::modelEnv());
    fill(model);
    JsonWriter w;
    const codec::DatesAsText dates;
    jsonWrite(w, data::makeDataExport(model));
    return w.takeText();
}

void BM_IndentExportText(benchmark::State& state) {
    const QByteArray compact = compactExport();
    for (auto _ : state)
        benchmark::DoNotOptimize(indentedJson(compact));
    state.counters["textMB"] = double(compact.size()) / 1e6;
}
BENCHMARK(BM_IndentExportText)->Unit(benchmark::kMillisecond);

void BM_IndentExportTextThroughQtDocument(benchmark::State& state) {
    const QByteArray compact = compactExport();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented));
    state.counters["textMB"] = double(compact.size()) / 1e6;
}
BENCHMARK(BM_IndentExportTextThroughQtDocument)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

BRX_QT_BENCHMARK_MAIN()
