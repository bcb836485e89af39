#pragma once

// What the benchmarks of windows share: waiting for a window's next frame,
// a model and engine to open the app's windows with and the timing of an
// opening, and a main that runs them on a GUI application (offscreen unless
// the caller chose a platform).

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/FreedMemory.h"
#include "ui/LocalOnlyNetwork.h"
#include "shell/WindowRegistry.h"
#include "tests/support/ModelEnv.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <benchmark/benchmark.h>
#include <memory>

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

// How many items the tree under `item` holds, itself included: what a view
// made, to tell a view that does more from one that got slower.
inline int itemCount(const QQuickItem* item) {
    int n = 1;
    for (const QQuickItem* child : item->childItems())
        n += itemCount(child);
    return n;
}

// A window made from `qml` with its initial properties, once its first
// frame showed; `window` is null when the QML made no window.
struct MadeWindow {
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

inline MadeWindow makeWindow(QQmlEngine& engine, const char* qml, const QString& url,
                             const QVariantMap& properties) {
    MadeWindow shown;
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(url));
    shown.made.reset(component.createWithInitialProperties(properties));
    shown.window = qobject_cast<QQuickWindow*>(shown.made.get());
    if (shown.window)
        waitForFrame(*shown.window);
    return shown;
}

// A view's model made over the app model and a window drawing it, from
// `qml`, which takes the model as its property `property`.
template <class View>
struct ShownView {
    std::unique_ptr<View> view;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

template <class View>
ShownView<View> showView(AppModel& model, QQmlEngine& engine, const char* qml, const QString& url,
                         const QString& property) {
    ShownView<View> shown;
    shown.view = std::make_unique<View>(model);
    MadeWindow made = makeWindow(engine, qml, url, {{property, QVariant::fromValue(shown.view.get())}});
    shown.made = std::move(made.made);
    shown.window = made.window;
    return shown;
}

// A model that saves nothing and an engine that loads the app's types and
// reaches only local files, for opening the app's windows as the shell does.
struct WindowBenchWorld {
    WindowBenchWorld() {
        model.core().savingStopped = true;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
    }

    // Each round opens the window `id` from a fresh window registry and
    // times it from asking for the window to its first frame. The engine
    // loads the window's types once first, untimed.
    void timeOpening(benchmark::State& state, const QString& id) {
        {
            shell::WindowRegistry warm(engine, model);
            if (QQuickWindow* w = warm.open(id))
                waitForFrame(*w);
        }
        for (auto _ : state) {
            shell::WindowRegistry windows(engine, model);
            QElapsedTimer timer;
            timer.start();
            QQuickWindow* window = windows.open(id);
            if (!window || !waitForFrame(*window)) {
                state.SkipWithError("the window showed no frame");
                return;
            }
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        }
    }

    test::ModelWorld world;
    AppModel model{world.env()};
    QQmlEngine engine;
};

inline int runViewBenchmarks(int argc, char** argv) {
    keepFreedMemoryForReuse(); // as the app's main does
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
