#pragma once

// What the benchmarks of windows share: waiting for a window's next frame,
// and a main that runs them on a GUI application (offscreen unless the
// caller chose a platform).

#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace brx::bench {

// Runs the event loop until the window shows its next frame, for 5 seconds
// at most; whether a frame came.
inline bool waitForFrame(QQuickWindow& window) {
    QEventLoop loop;
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&] {
        framed = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
    return framed;
}

inline int runViewBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt holds each window's update request for 5 ms of idle time, to gather
    // the changes of one turn into one frame; a display's own frame clock
    // does that job on a desktop. The figures are the work to the frame, so
    // the hold is off unless the caller set one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace brx::bench
