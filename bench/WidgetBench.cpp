// The desktop widget: from making its window to its first frame, and from
// the app's replacement of widget.json to the next frame (the coalescing of
// the folder's changes included), drawn offscreen.

#include "bench/ViewBench.h"
#include "model/records/WidgetSnapshot.h"
#include "widget/WidgetProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace brx {
namespace {

// Gives six items whatever `needsYou` is, so from one write to the next only the count and the
// time of the check differ and the widget has the same amount to draw each time.
WidgetSnapshot snapshot(qint64 needsYou) {
    WidgetSnapshot s;
    s.connected = true;
    s.needsYou = needsYou;
    s.minutes = 5;
    s.showsDetails = true;
    s.checkedAt = Timestamp::now();
    for (int i = 0; i < 6; ++i) {
        WidgetSnapshot::Item item;
        item.id = QStringLiteral("c%1").arg(i);
        item.name = QStringLiteral("Person %1").arg(i);
        item.title = QStringLiteral("Can we move the review to Thursday?");
        item.symbol = QStringLiteral("envelope");
        s.items.push_back(item);
    }
    return s;
}

// Waits for the window's next frame; false after two seconds.
bool nextFrame(QQuickWindow& window) {
    bool swapped = false;
    const QMetaObject::Connection c =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    // Asks for a frame: a window with nothing changed may swap none, and the wait would then run
    // its full two seconds.
    window.update();
    const bool done = QTest::qWaitFor([&] { return swapped; }, 2000);
    // The lambda writes to a local of this call, so the connection has to go before the function
    // returns.
    QObject::disconnect(c);
    return done;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    QTemporaryDir folder;
    WidgetSnapshot::write(snapshot(4), WidgetSnapshot::filePath(folder.path()));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    for (auto _ : state) {
        // Made inside the loop, so each iteration pays for a new program and window, while the QML
        // engine above is shared and its own start stays out of the figure.
        widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = widget::Family::large});
        bool swapped = false;
        if (!program.show())
            state.SkipWithError("no view");
        QObject::connect(program.window(), &QQuickWindow::frameSwapped, [&] { swapped = true; });
        if (!QTest::qWaitFor([&] { return swapped; }, 2000))
            state.SkipWithError("no frame");
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReplacementToNextFrame(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = WidgetSnapshot::filePath(folder.path());
    WidgetSnapshot::write(snapshot(1), path);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    widget::WidgetProgram program(engine, {.dataFolder = folder.path(), .family = widget::Family::large});
    program.show();
    // Lets the first frame pass before the loop, so that the first iteration starts from a window
    // already drawn.
    nextFrame(*program.window());
    qint64 n = 2;
    for (auto _ : state) {
        // A frame counts only once `entries()` has grown past this value; a frame swapped for
        // another reason before the new file is taken up does not end the wait.
        const int before = program.entries();
        bool swapped = false;
        const QMetaObject::Connection c = QObject::connect(program.window(), &QQuickWindow::frameSwapped, [&] {
            if (program.entries() > before)
                swapped = true;
        });
        // Written after the connection is made, so the frame cannot be missed. The count goes 2,
        // 3, 4 and on, differing from the 1 written at the start.
        WidgetSnapshot::write(snapshot(n++), path);
        if (!QTest::qWaitFor([&] { return swapped; }, 3000))
            state.SkipWithError("no frame");
        QObject::disconnect(c);
    }
}
BENCHMARK(BM_ReplacementToNextFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
