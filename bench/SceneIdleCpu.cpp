// How much processor time a window showing the all-clear scenes takes once
// their motion is over: a window with the glass sea, the beach and the
// sky-and-shore scene is shown, its runs are left to play out, and the
// process's processor time is measured over a stretch with the window shown
// and one with it hidden.
// Run by hand (QT_QPA_PLATFORM=offscreen, or under xvfb-run):
//   ./build/bench/bench_SceneIdleCpu [seconds per stretch, 30 unless given]

#include "ui/LocalOnlyNetwork.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `seconds`; gives the share of one core used.
double share(double seconds) {
    const double cpu = processorSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(qint64(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (processorSeconds() - cpu) / (double(wall.elapsed()) / 1000);
}

const char* const kWindow = R"(import QtQuick
import Brenvix
Window {
    width: 480
    height: 400
    visible: true
    WindowWatch {}
    GlassSeaScene { anchors.fill: parent; vesk: 0.5 }
    Column {
        anchors.fill: parent
        ShoreScene { width: parent.width; height: 220; shells: [{ id: "a", kind: 0, line: "Replied", detail: "", closedAt: new Date() }] }
        BeachScene { width: parent.width; height: 180; clear: true; closedToday: 3 }
    }
}
)";

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QString::fromLocal8Bit(argv[1]).toDouble()) : 30;
    // "empty" as a second argument: the same window without the scenes, for
    // comparison.
    const bool empty = argc > 2 && QByteArray(argv[2]) == "empty";
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    brx::shell::restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    QByteArray text(kWindow);
    if (empty)
        text.replace("GlassSeaScene", "Rectangle").replace("ShoreScene", "Rectangle").replace("BeachScene", "Rectangle")
            .replace("shells: [{ id: \"a\", kind: 0, line: \"Replied\", detail: \"\", closedAt: new Date() }]", "")
            .replace("clear: true; closedToday: 3", "");
    component.setData(text, QUrl(QStringLiteral("file:///scene-idle.qml")));
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    std::unique_ptr<QObject> made(component.create());
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window)
        return 1;
    window->requestActivate();
    std::printf("while the runs play (20 s): %.2f %% of one core\n", 100 * share(20));
    std::printf("platform %s, window active: %s\n", qPrintable(QGuiApplication::platformName()),
                window->isActive() ? "yes" : "no");
    std::printf("idle, window shown (%.0f s): %.2f %% of one core\n", seconds, 100 * share(seconds));
    window->hide();
    std::printf("idle, window hidden (%.0f s): %.2f %% of one core\n", seconds, 100 * share(seconds));
    return 0;
}
