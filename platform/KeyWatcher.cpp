#include "platform/KeyWatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brx {

struct KeyWatcher::State : std::enable_shared_from_this<KeyWatcher::State> {
    std::shared_ptr<const Handler> handler;
    std::chrono::milliseconds startTimeout;
    QObject* target = nullptr; // the application object: handler calls run on its thread

    std::atomic<bool> escapeIsOurs{false};
    std::atomic<bool> stopRequested{false};
    int wakeFd = -1; // eventfd, made with the watcher: wakes the thread when the stop flag or the Escape flag changed

    enum class Startup { waiting, ready, failed };
    std::mutex mutex;
    std::condition_variable startedSignal;
    Startup startup = Startup::waiting;

    // Main thread only.
    std::thread thread;
    bool startCalled = false;
    bool stopped = false;

    ~State() {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    void wake() const {
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
        }
    }

    void report(Startup outcome) {
        {
            std::lock_guard lock(mutex);
            startup = outcome;
        }
        startedSignal.notify_all();
    }

    // Queues one handler call on the main thread. Calls still queued when the
    // watcher is stopped or dropped are not made: once `stop()` has returned,
    // the handler is not called again.
    void deliver(std::uint32_t type, std::uint16_t code, std::uint64_t flags) const {
        QMetaObject::invokeMethod(
            target,
            [weak = weak_from_this(), type, code, flags] {
                const auto self = weak.lock();
                if (self && !self->stopped)
                    (*self->handler)(type, code, flags);
            },
            Qt::QueuedConnection);
    }
};

namespace {

// Xlib's default handlers end the process on a protocol error (a refused
// grab, say) or a lost connection (a restarted X server). Errors on the
// watcher's own connection are recorded and handled here, and a lost
// connection ends only the watching; errors on other connections go to the
// handlers that were there before.
thread_local Display* watcherDisplay = nullptr;
thread_local int lastXError = 0;
thread_local bool connectionLost = false;
XErrorHandler previousErrorHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    if (display == watcherDisplay) {
        lastXError = error->error_code;
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

XIOErrorHandler previousIOErrorHandler = nullptr;

int onXIOError(Display* display) {
    if (display == watcherDisplay) {
        connectionLost = true;
        return 0;
    }
    return previousIOErrorHandler ? previousIOErrorHandler(display) : 0;
}

// Called after the handler above; returning (instead of ending the process)
// leaves the connection marked as broken.
void onConnectionLost(Display*, void*) { connectionLost = true; }

void installErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousErrorHandler = XSetErrorHandler(onXError);
        previousIOErrorHandler = XSetIOErrorHandler(onXIOError);
    });
}

struct KeyInfo {
    std::uint16_t code = KeyWatcher::otherKey;
    std::uint64_t flags = 0; // the flag bits this key holds while down (0: not a modifier)
    bool isModifier = false;
};

KeyInfo infoForKeysym(KeySym sym) {
    using K = KeyWatcher;
    switch (sym) {
    case XK_Escape: return {K::escapeKey, 0, false};
    case XK_Alt_R:
    case XK_ISO_Level3_Shift:
    case XK_Mode_switch: return {K::rightOptionKey, K::rightOptionFlag | K::optionFlag, true};
    case XK_Alt_L:
    case XK_Meta_L: return {K::optionKey, K::leftOptionFlag | K::optionFlag, true};
    case XK_Super_L:
    case XK_Hyper_L: return {K::commandKey, K::leftCommandFlag | K::commandFlag, true};
    case XK_Super_R:
    case XK_Hyper_R:
    case XK_Meta_R: return {K::rightCommandKey, K::rightCommandFlag | K::commandFlag, true};
    case XK_Control_L: return {K::controlKey, K::leftControlFlag | K::controlFlag, true};
    case XK_Control_R: return {K::rightControlKey, K::rightControlFlag | K::controlFlag, true};
    case XK_Shift_L: return {K::shiftKey, K::leftShiftFlag | K::shiftFlag, true};
    case XK_Shift_R: return {K::rightShiftKey, K::rightShiftFlag | K::shiftFlag, true};
    case XK_Caps_Lock: return {K::capsLockKey, 0, true}; // a lock: its bit follows the lock state
    default: return {};
    }
}

// One connection to the X server, the keyboard as this watcher sees it, and
// the Escape grab.
class XSession {
public:
    explicit XSession(Display* display) : display(display), root(DefaultRootWindow(display)) {}

    bool selectRawKeys(int* opcode) {
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", opcode, &event, &error))
            return false;
        // Raw events reach every client whatever the grab state from 2.1 on.
        int major = 2, minor = 2;
        if (XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1))
            return false;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        lastXError = 0;
        XISelectEvents(display, root, &mask, 1);
        XSync(display, False);
        return lastXError == 0 && !connectionLost;
    }

    void loadKeyboard() {
        keys.fill({});
        escapeCodes.clear();
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        int perCode = 0;
        const int count = maxCode - minCode + 1;
        KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), count, &perCode);
        if (syms) {
            for (int i = 0; i < count; ++i) {
                KeySym sym = NoSymbol;
                for (int level = 0; level < perCode && sym == NoSymbol; ++level)
                    sym = syms[i * perCode + level];
                const int keycode = minCode + i;
                if (keycode < 0 || keycode >= int(keys.size()))
                    continue;
                keys[size_t(keycode)] = infoForKeysym(sym);
                if (sym == XK_Escape)
                    escapeCodes.push_back(keycode);
            }
            XFree(syms);
        }
        numLockMask = 0;
        if (XModifierKeymap* map = XGetModifierMapping(display)) {
            const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
            for (int mod = 0; numLock != 0 && mod < 8; ++mod)
                for (int k = 0; k < map->max_keypermod; ++k)
                    if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                        numLockMask = 1u << mod;
            XFreeModifiermap(map);
        }
    }

    // The keys held down right now, and the Caps Lock state.
    void loadHeldKeys() {
        char state[32] = {};
        XQueryKeymap(display, state);
        for (size_t k = 0; k < down.size(); ++k)
            down[k] = (state[k / 8] >> (k % 8)) & 1;
        Window r, c;
        int rx, ry, wx, wy;
        unsigned int mask = 0;
        if (XQueryPointer(display, root, &r, &c, &rx, &ry, &wx, &wy, &mask))
            capsLocked = mask & LockMask;
    }

    std::uint64_t flags() const {
        std::uint64_t f = capsLocked ? std::uint64_t(KeyWatcher::capsLockFlag) : 0;
        for (size_t k = 0; k < down.size(); ++k)
            if (down[k])
                f |= keys[k].flags;
        return f;
    }

    // Holds or releases the grab of every Escape key, with and without
    // NumLock and CapsLock. A grab that another client already holds fails;
    // Escape then passes as usual.
    void grabEscape(bool on) {
        if (on == grabbed)
            return;
        const unsigned int variants[] = {0, LockMask, numLockMask, LockMask | numLockMask};
        for (int keycode : escapeCodes)
            for (size_t v = 0; v < std::size(variants); ++v) {
                if (v >= 2 && numLockMask == 0)
                    break;
                if (on)
                    XGrabKey(display, keycode, variants[v], root, False, GrabModeAsync, GrabModeAsync);
                else
                    XUngrabKey(display, keycode, variants[v], root);
            }
        XSync(display, False);
        grabbed = on;
    }

    // Turns one raw key event into a report: key downs of every key, and
    // presses and releases of the modifiers.
    void handleRawKey(int keycode, bool press, const KeyWatcher::State& state) {
        if (keycode < 0 || keycode >= int(keys.size()))
            return;
        const KeyInfo& key = keys[size_t(keycode)];
        if (key.isModifier) {
            if (key.code == KeyWatcher::capsLockKey && press)
                capsLocked = !capsLocked;
            down[size_t(keycode)] = press;
            state.deliver(KeyWatcher::flagsChanged, key.code, flags());
        } else if (press) {
            down[size_t(keycode)] = true;
            state.deliver(KeyWatcher::keyDown, key.code, flags());
        } else {
            down[size_t(keycode)] = false;
        }
    }

    Display* const display;
    const Window root;
    bool grabbed = false;

private:
    std::array<KeyInfo, 256> keys{};
    std::bitset<256> down;
    bool capsLocked = false;
    std::vector<int> escapeCodes;
    unsigned int numLockMask = 0;
};

void run(std::shared_ptr<KeyWatcher::State> state) {
    using Startup = KeyWatcher::State::Startup;
    pthread_setname_np(pthread_self(), "brenvix.keys");
    if (state->stopRequested) {
        state->report(Startup::failed);
        return;
    }
    installErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state->report(Startup::failed);
        return;
    }
    watcherDisplay = display;
    XSetIOErrorExitHandler(display, onConnectionLost, nullptr);

    XSession session(display);
    int opcode = 0;
    if (!session.selectRawKeys(&opcode) || state->stopRequested) {
        XCloseDisplay(display);
        state->report(Startup::failed);
        return;
    }
    session.loadKeyboard();
    session.loadHeldKeys();
    state->report(Startup::ready);

    const int xfd = ConnectionNumber(display);
    while (!state->stopRequested && !connectionLost) {
        session.grabEscape(state->escapeIsOurs.load());
        while (!connectionLost && !state->stopRequested && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == GenericEvent && event.xcookie.extension == opcode &&
                XGetEventData(display, &event.xcookie)) {
                const int type = event.xcookie.evtype;
                if (type == XI_RawKeyPress || type == XI_RawKeyRelease) {
                    const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                    session.handleRawKey(raw->detail, type == XI_RawKeyPress, *state);
                }
                XFreeEventData(display, &event.xcookie);
            } else if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                const bool held = session.grabbed;
                session.grabEscape(false);
                session.loadKeyboard();
                session.grabEscape(held);
            }
            // The Escape presses that the grab brings us are already reported
            // through their raw events: they end here.
        }
        if (state->stopRequested || connectionLost)
            break;
        pollfd fds[2] = {{xfd, POLLIN, 0}, {state->wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno != EINTR)
            break;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            connectionLost = true;
            break;
        }
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] auto r = ::read(state->wakeFd, &count, sizeof count);
        }
    }
    if (!connectionLost)
        session.grabEscape(false);
    XCloseDisplay(display);
    watcherDisplay = nullptr;
}

} // namespace

std::shared_ptr<KeyWatcher> KeyWatcher::make(Handler handler, std::chrono::milliseconds startTimeout) {
    return std::shared_ptr<KeyWatcher>(new KeyWatcher(std::move(handler), startTimeout));
}

KeyWatcher::KeyWatcher(Handler handler, std::chrono::milliseconds startTimeout)
    : state(std::make_shared<State>()) {
    state->handler = std::make_shared<const Handler>(std::move(handler));
    state->startTimeout = startTimeout;
    state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

KeyWatcher::~KeyWatcher() { stop(); }

bool KeyWatcher::start() {
    State& s = *state;
    if (s.startCalled || s.stopped || !*s.handler)
        return false;
    s.startCalled = true;
    s.target = QCoreApplication::instance();
    if (!s.target)
        return false;
    if (s.wakeFd < 0)
        return false;
    try {
        s.thread = std::thread(run, state);
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock lock(s.mutex);
    s.startedSignal.wait_for(lock, s.startTimeout, [&] { return s.startup != State::Startup::waiting; });
    const State::Startup outcome = s.startup;
    lock.unlock();
    if (outcome == State::Startup::ready)
        return true;
    s.stopRequested = true;
    s.wake();
    if (outcome == State::Startup::failed) {
        s.thread.join();
    } else {
        // Still starting (an X server that does not answer): the thread sees
        // the stop flag as soon as its call returns, and ends on its own.
        s.thread.detach();
    }
    return false;
}

void KeyWatcher::stop() {
    State& s = *state;
    s.stopped = true;
    s.stopRequested = true;
    s.wake();
    if (s.thread.joinable())
        s.thread.join();
}

void KeyWatcher::setEscapeIsOurs(bool ours) {
    state->escapeIsOurs = ours;
    state->wake();
}

bool KeyWatcher::escapeIsOurs() const { return state->escapeIsOurs; }

} // namespace brx
