// The key watcher against a real X server. The tests that press keys run only
// on the throwaway Xvfb display that tests/run-with-xvfb.sh starts (CTest runs
// them that way), never on the user's own display.
#include "platform/KeyWatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/X11FastRepeat.h"
#include "tests/x11/AppWindowsX11.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <vector>

using namespace brx;
using namespace std::chrono_literals;

namespace {

using Event = std::tuple<std::uint32_t, std::uint16_t, std::uint64_t>;

// The watcher's threads in this process, by the name the watcher gives its
// thread: other threads (Qt's pools, the bus) come and go on their own.
int threadCount() {
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "brenvix.keys")
            ++n;
    }
    return n;
}

using test::pumpUntil;

// Records what the watcher reports, and that it arrives on the main thread.
struct Recorder {
    std::vector<Event> events;
    bool offMainThread = false;
    KeyWatcher::Handler handler() {
        return [this](std::uint32_t type, std::uint16_t code, std::uint64_t flags) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offMainThread = true;
            events.emplace_back(type, code, flags);
        };
    }
};

int probeError = 0;
int onProbeError(Display*, XErrorEvent* e) {
    probeError = e->error_code;
    return 0;
}

class KeyWatcherX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("BRENVIX_XVFB_TEST") || qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "presses keys: runs only under tests/run-with-xvfb.sh";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        int a, b, c, d;
        ASSERT_TRUE(XTestQueryExtension(display, &a, &b, &c, &d));
    }
    void TearDown() override {
        if (display)
            XCloseDisplay(display);
    }

    KeyCode code(KeySym sym) {
        KeyCode k = XKeysymToKeycode(display, sym);
        EXPECT_NE(k, 0) << "no key for keysym " << sym;
        return k;
    }
    void press(KeySym sym, bool down) {
        XTestFakeKeyEvent(display, code(sym), down ? True : False, CurrentTime);
        XSync(display, False);
    }
    void tap(KeySym sym) {
        press(sym, true);
        press(sym, false);
    }

    // Whether some other client holds the grab of plain Escape: our own grab
    // of it is then refused.
    bool escapeGrabbedElsewhere() {
        const KeyCode k = code(XK_Escape);
        const Window root = DefaultRootWindow(display);
        probeError = 0;
        XErrorHandler old = XSetErrorHandler(onProbeError);
        XGrabKey(display, k, 0, root, False, GrabModeAsync, GrabModeAsync);
        XSync(display, False);
        const bool held = probeError == BadAccess;
        if (!held) {
            XUngrabKey(display, k, 0, root);
            XSync(display, False);
        }
        XSetErrorHandler(old);
        return held;
    }

    Display* display = nullptr;
};

// Another application's window with the keyboard focus, which records the
// Escape presses that reach it.
class FocusedWindow {
public:
    FocusedWindow() : display(XOpenDisplay(nullptr)) {
        const Window root = DefaultRootWindow(display);
        window = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display, window);
        for (XEvent e;;) {
            XNextEvent(display, &e);
            if (e.type == MapNotify)
                break;
        }
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    ~FocusedWindow() { XCloseDisplay(display); }

    // The Escape presses and releases received since the last call, once the
    // release of the last tap has arrived (or a second has passed): a press
    // would have come before it.
    struct Escapes {
        int presses = 0;
        int releases = 0;
        bool operator==(const Escapes&) const = default;
    };
    Escapes escapes() {
        Escapes seen;
        for (QDeadlineTimer deadline(1000); seen.releases == 0 && !deadline.hasExpired();) {
            XSync(display, False);
            while (XPending(display) > 0) {
                XEvent e;
                XNextEvent(display, &e);
                if ((e.type == KeyPress || e.type == KeyRelease) && XLookupKeysym(&e.xkey, 0) == XK_Escape)
                    ++(e.type == KeyPress ? seen.presses : seen.releases);
            }
            std::this_thread::sleep_for(5ms);
        }
        return seen;
    }

    Display* display;
    Window window = 0;
};

} // namespace

TEST_F(KeyWatcherX11, ReportsKeyDownsAndModifierChangesWithTheirCodesOnTheMainThread) {
    Recorder rec;
    auto watcher = KeyWatcher::make(rec.handler());
    ASSERT_TRUE(watcher->start());

    using K = KeyWatcher;
    const std::uint64_t rOpt = K::rightOptionFlag | K::optionFlag;
    const std::uint64_t lOpt = K::leftOptionFlag | K::optionFlag;
    const std::uint64_t lShift = K::leftShiftFlag | K::shiftFlag;
    tap(XK_Escape);
    tap(XK_a);                // releases of ordinary keys are not reported
    press(XK_Alt_R, true);    // right Option down, then up
    press(XK_Alt_R, false);
    press(XK_Alt_L, true);    // both sides: Option stays set until both are up
    press(XK_Alt_R, true);
    press(XK_Alt_R, false);
    press(XK_Alt_L, false);
    press(XK_Shift_L, true);  // a key down carries the held modifiers
    tap(XK_a);
    // A second press of a key that is down is no key down: the server drops
    // it and repeats held keys itself (see AHeldKeyIsReportedAtEveryRepeat).
    press(XK_Escape, true);
    press(XK_Escape, true);
    press(XK_Escape, false);
    press(XK_Shift_L, false);
    press(XK_Control_R, true);
    press(XK_Control_R, false);

    const std::vector<Event> expected = {
        {K::keyDown, K::escapeKey, 0},
        {K::keyDown, K::otherKey, 0},
        {K::flagsChanged, K::rightOptionKey, rOpt},
        {K::flagsChanged, K::rightOptionKey, 0},
        {K::flagsChanged, K::optionKey, lOpt},
        {K::flagsChanged, K::rightOptionKey, lOpt | rOpt},
        {K::flagsChanged, K::rightOptionKey, lOpt},
        {K::flagsChanged, K::optionKey, 0},
        {K::flagsChanged, K::shiftKey, lShift},
        {K::keyDown, K::otherKey, lShift},
        {K::keyDown, K::escapeKey, lShift},
        {K::flagsChanged, K::shiftKey, 0},
        {K::flagsChanged, K::rightControlKey, K::rightControlFlag | K::controlFlag},
        {K::flagsChanged, K::rightControlKey, 0},
    };
    EXPECT_TRUE(pumpUntil([&] { return rec.events.size() >= expected.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.events, expected);
    EXPECT_FALSE(rec.offMainThread);
    watcher->stop();
}

TEST_F(KeyWatcherX11, EscapeIsKeptFromOtherApplicationsOnlyWhileOurs) {
    FocusedWindow other;
    Recorder rec;
    auto watcher = KeyWatcher::make(rec.handler());
    ASSERT_TRUE(watcher->start());

    // Presses Escape and gives back what the window received, once the
    // watcher has reported it.
    using Escapes = FocusedWindow::Escapes;
    auto escapeReachesWindow = [&] {
        rec.events.clear();
        tap(XK_Escape);
        EXPECT_TRUE(pumpUntil([&] {
            return std::ranges::any_of(rec.events, [](const Event& e) {
                return std::get<0>(e) == KeyWatcher::keyDown && std::get<1>(e) == KeyWatcher::escapeKey;
            });
        }));
        return other.escapes();
    };
    // The watcher applies a change of the flag on its own thread.
    auto settle = [] { std::this_thread::sleep_for(500ms); };

    EXPECT_EQ(escapeReachesWindow(), (Escapes{1, 1}));
    EXPECT_FALSE(escapeGrabbedElsewhere());

    // Ours: the press is kept from the window, its release is not.
    watcher->setEscapeIsOurs(true);
    settle();
    EXPECT_TRUE(escapeGrabbedElsewhere());
    EXPECT_EQ(escapeReachesWindow(), (Escapes{0, 1}));
    // Also with Caps Lock on.
    tap(XK_Caps_Lock);
    EXPECT_EQ(escapeReachesWindow(), (Escapes{0, 1}));
    tap(XK_Caps_Lock);

    // The keyboard is not left frozen: Escape reaches the window again.
    watcher->setEscapeIsOurs(false);
    settle();
    EXPECT_FALSE(escapeGrabbedElsewhere());
    EXPECT_EQ(escapeReachesWindow(), (Escapes{1, 1}));

    // Stopping gives Escape back, whatever the flag says.
    watcher->setEscapeIsOurs(true);
    settle();
    EXPECT_TRUE(escapeGrabbedElsewhere());
    watcher->stop();
    EXPECT_FALSE(escapeGrabbedElsewhere());
}


TEST_F(KeyWatcherX11, AHeldKeyIsReportedAtEveryRepeat) {
    test::FastRepeat repeat(display);
    Recorder rec;
    auto watcher = KeyWatcher::make(rec.handler());
    ASSERT_TRUE(watcher->start());
    press(XK_a, true);
    EXPECT_TRUE(pumpUntil([&] { return rec.events.size() >= 4; }));
    press(XK_a, false);
    watcher->stop();
    for (const Event& e : rec.events)
        EXPECT_EQ(e, Event(KeyWatcher::keyDown, KeyWatcher::otherKey, 0));
}

TEST_F(KeyWatcherX11, AnEscapeGrabHeldElsewhereLeavesTheWatcherRunning) {
    const KeyCode esc = code(XK_Escape);
    const Window root = DefaultRootWindow(display);
    XGrabKey(display, esc, 0, root, False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);

    Recorder rec;
    auto watcher = KeyWatcher::make(rec.handler());
    ASSERT_TRUE(watcher->start());
    watcher->setEscapeIsOurs(true); // refused by the server: Escape stays with the other client
    std::this_thread::sleep_for(200ms);
    tap(XK_a);
    EXPECT_TRUE(pumpUntil([&] { return !rec.events.empty(); }));
    EXPECT_EQ(rec.events, std::vector<Event>{Event(KeyWatcher::keyDown, KeyWatcher::otherKey, 0)});
    watcher->stop();
    XUngrabKey(display, esc, 0, root);
    XSync(display, False);
}

TEST_F(KeyWatcherX11, NoThreadRemainsAfterStopOrAFailedStart) {
    Recorder rec;
    const int baseline = threadCount();

    // Running, then stopped: the thread has ended when stop returns (it is
    // joined; the kernel drops its entry in /proc a moment later).
    const auto noneLeft = [&] { return pumpUntil([&] { return threadCount() == baseline; }); };
    auto running = KeyWatcher::make(rec.handler());
    ASSERT_TRUE(running->start());
    EXPECT_EQ(threadCount(), baseline + 1);
    running->stop();
    EXPECT_TRUE(noneLeft());
    EXPECT_FALSE(running->start()) << "a stopped watcher does not start again";

    // Reports still queued when the watcher stops are not handed over.
    Recorder late;
    auto stopping = KeyWatcher::make(late.handler());
    ASSERT_TRUE(stopping->start());
    tap(XK_a);
    std::this_thread::sleep_for(100ms); // queued, not yet handed over
    stopping->stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(late.events.empty());

    // Stopped before it was started.
    auto stoppedFirst = KeyWatcher::make(rec.handler());
    stoppedFirst->stop();
    EXPECT_FALSE(stoppedFirst->start());
    EXPECT_TRUE(noneLeft());

    // A start that gives up waiting stops the thread before it is ready; it
    // ends on its own soon after.
    auto impatient = KeyWatcher::make(rec.handler(), 0ms);
    if (impatient->start())
        impatient->stop();
    impatient.reset();
    EXPECT_TRUE(pumpUntil([&] { return threadCount() == baseline; }));
}

TEST_F(KeyWatcherX11, LosingTheXServerEndsWatchingButNotTheProgram) {
    // An X server of this test's own, which it then takes away.
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray out; // the display number, once the server is ready
    for (QDeadlineTimer ready(10000); !out.contains('\n') && !ready.hasExpired();) {
        server.waitForReadyRead(200);
        out += server.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains('\n'));
    const QByteArray number = out.trimmed();
    const QByteArray saved = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":" + number);

    const int baseline = threadCount();
    Recorder rec;
    auto watcher = KeyWatcher::make(rec.handler());
    const bool started = watcher->start();
    qputenv("DISPLAY", saved);
    ASSERT_TRUE(started) << "display :" << number.constData();
    server.kill();
    server.waitForFinished();
    EXPECT_TRUE(pumpUntil([&] { return threadCount() == baseline; }));
    watcher->stop();
}

TEST(KeyWatcher, StartFailsCleanlyWithoutADisplay) {
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const int baseline = threadCount();
    bool called = false;
    auto watcher = KeyWatcher::make([&](std::uint32_t, std::uint16_t, std::uint64_t) { called = true; });
    EXPECT_FALSE(watcher->start());
    EXPECT_TRUE(pumpUntil([&] { return threadCount() == baseline; }));
    watcher->setEscapeIsOurs(true);
    watcher->stop(); // nothing to end
    if (!saved.isEmpty())
        qputenv("DISPLAY", saved);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
