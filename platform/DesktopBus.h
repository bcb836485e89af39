#pragma once

// The session bus and the services on it that the toolkit itself calls while
// the first window is made, asked on a thread of their own with short
// deadlines as the program starts, so that the main thread never waits on
// them:
// - the bus itself: Qt connects to it on the main thread, and a bus that
//   accepts the connection and never answers would hold it for good;
// - the accessibility bus (org.a11y.Bus): Qt's accessibility bridge reads it
//   twice, blocking, as the first window's items are made;
// - the tray's watcher (org.kde.StatusNotifierWatcher): making the tray icon
//   asks it, blocking, whether a tray shows the icons.
// What did not answer in time is left out of this run, and the log says so:
// without the bus, Qt's connection to it fails at once (no notifications,
// portal or tray through the bus, and the programs this run starts are given
// no bus either); without the accessibility bus (or the session bus), Qt's
// bridge is given no bus; without the watcher, no tray icon is made.

#include <QByteArray>
#include <chrono>

namespace brx {

// What one of them did when asked.
enum class BusAnswer {
    // Not known yet (or not asked: no bus).
    unknown,
    answered,
    // Took longer than its deadline: it holds its calls.
    held,
    // Not there (no bus at the address, or no owner of the name).
    absent,
};

struct DesktopBusAnswers {
    BusAnswer bus = BusAnswer::unknown;
    BusAnswer accessibility = BusAnswer::unknown;
    BusAnswer trayWatcher = BusAnswer::unknown;
    friend bool operator==(const DesktopBusAnswers&, const DesktopBusAnswers&) = default;
};

struct DesktopBusDeadlines {
    // For the connection and the bus's greeting.
    std::chrono::milliseconds connect{1000};
    // For each call to a service (they are asked at the same time).
    std::chrono::milliseconds call{400};
};

// Asks the bus at `address` and its two services, on a connection of its
// own (never Qt's, whose connecting thread one held connection would stop):
// returns within about deadlines.connect + deadlines.call, whatever they do.
// Any thread. `busKnown`, when given, is called with the bus's answer as soon
// as it is known.
DesktopBusAnswers probeDesktopBus(const QByteArray& address, DesktopBusDeadlines deadlines = {},
                                  void (*busKnown)(BusAnswer) = nullptr);

namespace desktopBus {

// Starts the probe of the session bus on a thread of its own. At the top of
// main, before any other thread: it also readies the environment that
// settle() may change.
void probeAhead();

// Once the application is made and before anything reaches the bus on the
// main thread (the desktop's look, the first window): waits for the probe at
// most until a second and a half after it began, and starts the run without
// what did not answer by then. Main thread; later calls do nothing.
void settle();

// What settle() found (all unknown before it, or without a probe).
DesktopBusAnswers answers();

// Whether the tray's watcher was found holding its calls (or the bus was):
// the program then makes no tray icon, and counts its icon as hidden.
bool trayWatcherHeld();

// Whether Qt's accessibility bridge was left without a bus for this run.
bool accessibilityHeld();

// Whether a screen reader may be reading the program's windows: Qt's
// accessibility is active, over a bus (without one, the bridge counts itself
// active and nothing reads it).
bool screenReaderMayListen();

} // namespace desktopBus

} // namespace brx
