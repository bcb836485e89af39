// GLib's headers name struct members "signals", which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include "platform/DesktopBus.h"
#include "platform/GioTypes.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcDesktopBus, "brenvix.desktop-bus")

constexpr const char* kSessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* kAccessibilityBusVariable = "AT_SPI_BUS_ADDRESS";
// Addresses where no bus is: connecting to them fails at once.
constexpr const char* kNoSessionBus = "unix:path=/nonexistent/brenvix-session-bus-held";
constexpr const char* kNoAccessibilityBus = "unix:path=/nonexistent/brenvix-accessibility-bus-held";

// How long after the probe began settle() waits for the bus's answer, and
// for its services'.
constexpr std::chrono::milliseconds kBusWait{1000};
constexpr std::chrono::milliseconds kServicesWait{1500};

// Cancels `cancellable` once `wait` has passed, unless it ends before.
class CancelAfter {
  public:
    CancelAfter(GCancellable* cancellable, std::chrono::milliseconds wait)
        : thread_([this, cancellable, wait] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, wait, [this] { return done_; }))
                  g_cancellable_cancel(cancellable);
          }) {}
    ~CancelAfter() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    CancelAfter(const CancelAfter&) = delete;
    CancelAfter& operator=(const CancelAfter&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// A service's answer is that of its worst call: one held call holds it.
void mergeAnswer(BusAnswer& into, BusAnswer call) {
    const auto rank = [](BusAnswer a) {
        switch (a) {
        case BusAnswer::held: return 3;
        case BusAnswer::absent: return 2;
        case BusAnswer::answered: return 1;
        case BusAnswer::unknown: return 0;
        }
        return 0;
    };
    if (rank(call) > rank(into))
        into = call;
}

struct PendingCall {
    BusAnswer* answer;
    int* left;
};

void callEnded(GObject* source, GAsyncResult* result, gpointer data) {
    const auto* call = static_cast<PendingCall*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    BusAnswer answer = BusAnswer::answered;
    if (reply) {
        g_variant_unref(reply);
    } else {
        gchar* remote = g_dbus_error_get_remote_error(error);
        const QByteArray name(remote ? remote : "");
        g_free(remote);
        if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner")
            answer = BusAnswer::absent;
        else if (name.isEmpty())
            // No answer came: the call timed out, or the connection went.
            answer = BusAnswer::held;
        g_error_free(error);
    }
    mergeAnswer(*call->answer, answer);
    --*call->left;
    delete call;
}

} // namespace

DesktopBusAnswers probeDesktopBus(const QByteArray& address, DesktopBusDeadlines deadlines,
                                  void (*busKnown)(BusAnswer)) {
    DesktopBusAnswers answers;
    GCancellable* cancellable = g_cancellable_new();
    GError* error = nullptr;
    GDBusConnection* connection = nullptr;
    {
        // The greeting (authentication, then Hello) has no deadline of its
        // own: a bus that accepts and never answers would hold it for good.
        const CancelAfter deadline(cancellable, deadlines.connect);
        connection = g_dbus_connection_new_for_address_sync(
            address.constData(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancellable, &error);
    }
    const bool cancelled = g_cancellable_is_cancelled(cancellable);
    g_object_unref(cancellable);
    if (!connection) {
        // Refused or gone at once: Qt's connection fails as fast.
        answers.bus = cancelled || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ? BusAnswer::held
                                                                                              : BusAnswer::absent;
        g_clear_error(&error);
        if (busKnown)
            busKnown(answers.bus);
        return answers;
    }
    answers.bus = BusAnswer::answered;
    if (busKnown)
        busKnown(answers.bus);

    // The calls Qt makes, all at once, each with the call deadline; a name
    // with no owner is not started for them.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    struct Call {
        const char* service;
        const char* path;
        const char* interface;
        const char* method;
        GVariant* arguments;
        BusAnswer* answer;
    };
    const Call calls[] = {
        {"org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
         g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), &answers.accessibility},
        {"org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
         g_variant_new("(ss)", "org.a11y.Status", "ScreenReaderEnabled"), &answers.accessibility},
        {"org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Introspectable",
         "Introspect", nullptr, &answers.trayWatcher},
        {"org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
         g_variant_new("(ss)", "org.kde.StatusNotifierWatcher", "IsStatusNotifierHostRegistered"), &answers.trayWatcher},
    };
    int left = 0;
    for (const Call& call : calls) {
        ++left;
        g_dbus_connection_call(connection, call.service, call.path, call.interface, call.method, call.arguments,
                               nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, int(deadlines.call.count()), nullptr,
                               callEnded, new PendingCall{call.answer, &left});
    }
    // Each call ends, answered or timed out.
    while (left > 0)
        g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return answers;
}

namespace desktopBus {

namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    // As the probe finds them.
    DesktopBusAnswers found;
    bool probing = false;
    std::chrono::steady_clock::time_point began;
    bool settled = false;
    DesktopBusAnswers settledAnswers;
    // AT_SPI_BUS_ADDRESS was unset before the probe: it was set empty (which
    // Qt reads as unset) so that settle() changes a value in place.
    bool accessibilityVariableAdded = false;
    QByteArray accessibilityVariable;
};

// Never destroyed: the probe's thread may still publish as the process ends.
State& state() {
    static State* one = new State;
    return *one;
}

void publish(const DesktopBusAnswers& answers) {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        s.found = answers;
    }
    s.changed.notify_all();
}

void publishBus(BusAnswer bus) {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        s.found.bus = bus;
    }
    s.changed.notify_all();
}

// Has Qt's connection to the session bus fail, at once and for the run: it
// is made here, at an address where no bus is. The programs this run starts
// (xdg-open, xdg-mime, a terminal) are given that address too: on the held
// bus they would wait as long, and the run would wait for them.
void connectQtToNoSessionBus() {
    qputenv(kSessionBusVariable, kNoSessionBus);
    [[maybe_unused]] const bool connected = QDBusConnection::sessionBus().isConnected();
}

} // namespace

void probeAhead() {
    State& s = state();
    if (s.probing)
        return;
    // Before the probe's thread and the keyring's worker reach GIO's types.
    readyGioTypes();
    // Set, at this point where no other thread runs, so that settle() only
    // ever replaces values: adding a variable while other threads read the
    // environment could have them read freed memory.
    s.accessibilityVariable = qgetenv(kAccessibilityBusVariable);
    if (!qEnvironmentVariableIsSet(kAccessibilityBusVariable)) {
        qputenv(kAccessibilityBusVariable, QByteArray(""));
        s.accessibilityVariableAdded = true;
    }
    QByteArray address = qgetenv(kSessionBusVariable);
    if (address.isEmpty()) {
        // Where libdbus and GDBus look next; named, for the same reason.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray socket = runtime + "/bus";
        struct stat info {};
        if (!runtime.isEmpty() && ::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            address = "unix:path=" + socket.toPercentEncoding("/*", "~");
            qputenv(kSessionBusVariable, address);
        }
    }
    // Without an address there is no bus to ask: Qt finds none either, at once.
    if (address.isEmpty())
        return;
    s.probing = true;
    s.began = std::chrono::steady_clock::now();
    std::thread([address] { publish(probeDesktopBus(address, {}, publishBus)); }).detach();
}

void settle() {
    State& s = state();
    if (s.settled)
        return;
    DesktopBusAnswers got;
    {
        std::unique_lock lock(s.mutex);
        if (s.probing) {
            s.changed.wait_until(lock, s.began + kBusWait, [&] { return s.found.bus != BusAnswer::unknown; });
            s.changed.wait_until(lock, s.began + kServicesWait, [&] {
                return s.found.bus != BusAnswer::answered ||
                       (s.found.accessibility != BusAnswer::unknown && s.found.trayWatcher != BusAnswer::unknown);
            });
        }
        got = s.found;
    }
    if (s.probing) {
        // What has not answered by now counts as holding its calls.
        const auto late = [](BusAnswer& a) {
            if (a == BusAnswer::unknown)
                a = BusAnswer::held;
        };
        late(got.bus);
        if (got.bus == BusAnswer::answered) {
            late(got.accessibility);
            late(got.trayWatcher);
        }
    }
    if (got.bus == BusAnswer::held) {
        qCWarning(lcDesktopBus) << "Brenvix: the session bus did not answer within a second: this run goes on"
                                   " without it (no notifications, desktop settings, accessibility bridge or tray"
                                   " through it)";
        connectQtToNoSessionBus();
        // Without Qt's bus its tray looks for no watcher: the tray is then
        // the X11 one. Its bridge could still find the accessibility bus
        // through the X server, on a desktop that may be held as a whole.
        got.accessibility = BusAnswer::held;
        got.trayWatcher = BusAnswer::absent;
    } else if (got.accessibility == BusAnswer::held) {
        qCWarning(lcDesktopBus) << "Brenvix: the accessibility bus (org.a11y.Bus) did not answer in time: this run"
                                   " starts without Qt's accessibility bridge";
    }
    if (got.accessibility == BusAnswer::held)
        qputenv(kAccessibilityBusVariable, kNoAccessibilityBus);
    if (got.trayWatcher == BusAnswer::held)
        qCWarning(lcDesktopBus) << "Brenvix: the tray's watcher (org.kde.StatusNotifierWatcher) did not answer in"
                                   " time: this run has no tray icon";
    // Qt's accessibility bridge is made now, with the environment as decided
    // (it reads it once); then the variable is as it was.
    [[maybe_unused]] const bool active = QAccessible::isActive();
    if (s.accessibilityVariableAdded)
        qunsetenv(kAccessibilityBusVariable);
    else
        qputenv(kAccessibilityBusVariable, s.accessibilityVariable);
    const std::lock_guard lock(s.mutex);
    s.settledAnswers = got;
    s.settled = true;
}

DesktopBusAnswers answers() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.settledAnswers;
}

bool trayWatcherHeld() { return answers().trayWatcher == BusAnswer::held; }

bool accessibilityHeld() { return answers().accessibility == BusAnswer::held; }

bool screenReaderMayListen() { return QAccessible::isActive() && !accessibilityHeld(); }

} // namespace desktopBus

} // namespace brx
