#include "shell/StartSteps.h"

#include "platform/AfterStart.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QQuickWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <unistd.h>

namespace brx::shell {
namespace {

bool logged() {
    static const bool on = [] {
        const QByteArray value = qgetenv("BRENVIX_START_STEPS");
        return !value.isEmpty() && value != "0";
    }();
    return on;
}

// The milliseconds from the process's exec to now, to the kernel's tick
// (10 ms): the process's start time and the boot clock count from the same
// boot.
double msSinceExec() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // The start time is the 22nd field; the fields here begin at the 3rd.
    if (fields.size() < 20)
        return -1;
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = double(fields[19].toLongLong()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - started;
}

struct Log {
    QElapsedTimer sinceMain;
    qint64 lastNs = 0;
    Log() {
        sinceMain.start();
        std::fprintf(stderr, "start: main began %.0f ms after exec (to 10 ms)\n", msSinceExec());
    }
};

Log& log() {
    static Log l;
    return l;
}

} // namespace

void startStep(const char* name) {
    if (!logged())
        return;
    Log& l = log();
    const qint64 ns = l.sinceMain.nsecsElapsed();
    std::fprintf(stderr, "start: %7.1f ms since main, %6.1f ms  %s\n", double(ns) / 1e6,
                 double(ns - l.lastNs) / 1e6, name);
    l.lastNs = ns;
}

void endStartAtFirstFrame(QQuickWindow* window) {
    // Frames swapped on the render thread arrive here in turn: only the
    // first one ends the start.
    static bool ended = false;
    const auto end = [] {
        if (std::exchange(ended, true))
            return;
        startStep("first frame swapped");
        startIsOver();
    };
    if (window)
        QObject::connect(window, &QQuickWindow::frameSwapped, window, end, Qt::QueuedConnection);
    QTimer::singleShot(std::chrono::seconds(3), QCoreApplication::instance(), end);
}

} // namespace brx::shell
