#include "platform/KeyWatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include "platform/X11Modifiers.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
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
// watcher's own connections are recorded and handled here, and a lost
// connection ends only the watching; errors on other connections go to the
// handlers that were there before.
thread_local Display* watcherDisplay = nullptr;
thread_local Display* recordDisplay = nullptr;
thread_local int lastXError = 0;
thread_local bool connectionLost = false;
XErrorHandler previousErrorHandler = nullptr;

bool isWatcherConnection(const Display* display) {
    return display != nullptr && (display == watcherDisplay || display == recordDisplay);
}

int onXError(Display* display, XErrorEvent* error) {
    if (isWatcherConnection(display)) {
        lastXError = error->error_code;
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

XIOErrorHandler previousIOErrorHandler = nullptr;

int onXIOError(Display* display) {
    if (isWatcherConnection(display)) {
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

// Two connections to the X server (one to ask, one that the server sends the
// recorded key events on), the keyboard as this watcher sees it, and the
// Escape grab.
class XSession {
public:
    XSession(Display* display, Display* recording, const KeyWatcher::State& state)
        : display(display), recording(recording), root(DefaultRootWindow(display)), state(state) {}

    // Has the server record every key press and release it processes, from
    // every device and whatever the grabs: also the presses that auto-repeat
    // makes while a key is held, which raw input events leave out. The
    // recording is on once `recordingStarted` is true.
    bool startRecording() {
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(display, &major, &minor))
            return false;
        XRecordRange* range = XRecordAllocRange();
        if (!range)
            return false;
        range->device_events.first = KeyPress;
        range->device_events.last = KeyRelease;
        XRecordClientSpec clients = XRecordAllClients;
        lastXError = 0;
        context = XRecordCreateContext(display, 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(display, False);
        if (context == 0 || lastXError != 0 || connectionLost)
            return false;
        return XRecordEnableContextAsync(recording, context, &XSession::recorded, reinterpret_cast<XPointer>(this))
               != 0;
    }

    void stopRecording() {
        if (context == 0)
            return;
        XRecordDisableContext(display, context);
        XRecordFreeContext(display, context);
        XSync(display, False);
        context = 0;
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
        numLockMask = x11NumLockMask(display);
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
    // Escape then passes as usual. The grab freezes the keyboard when an
    // Escape press starts it, until `endActiveGrab`.
    void grabEscape(bool on) {
        if (on == grabbed)
            return;
        const unsigned int variants[] = {0, LockMask, numLockMask, LockMask | numLockMask};
        for (int keycode : escapeCodes)
            for (size_t v = 0; v < std::size(variants); ++v) {
                if (v >= 2 && numLockMask == 0)
                    break;
                if (on)
                    XGrabKey(display, keycode, variants[v], root, False, GrabModeAsync, GrabModeSync);
                else
                    XUngrabKey(display, keycode, variants[v], root);
            }
        XSync(display, False);
        grabbed = on;
    }

    // An Escape press started the grab, which kept it from the other
    // applications (it was recorded like every press). Ending the grab at
    // once, while the keyboard is still frozen, lets the release and every
    // later key go where they would have gone.
    void endActiveGrab() {
        XUngrabKeyboard(display, CurrentTime);
        XFlush(display);
    }

    // Turns one recorded key event into a report: every key down, auto-repeat
    // included, and each change of a modifier.
    void handleKey(int keycode, bool press) {
        if (keycode < 0 || keycode >= int(keys.size()))
            return;
        const KeyInfo& key = keys[size_t(keycode)];
        const bool wasDown = down[size_t(keycode)];
        down[size_t(keycode)] = press;
        if (key.isModifier) {
            if (press == wasDown) // a held modifier that repeats changes nothing
                return;
            if (key.code == KeyWatcher::capsLockKey && press)
                capsLocked = !capsLocked;
            state.deliver(KeyWatcher::flagsChanged, key.code, flags());
        } else if (press) {
            state.deliver(KeyWatcher::keyDown, key.code, flags());
        }
    }

    static void recorded(XPointer closure, XRecordInterceptData* data) {
        auto* self = reinterpret_cast<XSession*>(closure);
        if (data->category == XRecordStartOfData) {
            self->recordingStarted = true;
        } else if (data->category == XRecordFromServer && data->data_len > 0) {
            // A core key event: its type, then its key code.
            const int type = data->data[0] & 0x7F;
            if (type == KeyPress || type == KeyRelease)
                self->handleKey(data->data[1], type == KeyPress);
        }
        XRecordFreeData(data);
    }

    Display* const display;
    Display* const recording;
    const Window root;
    bool grabbed = false;
    bool recordingStarted = false;

private:
    const KeyWatcher::State& state;
    XRecordContext context = 0;
    std::array<KeyInfo, 256> keys{};
    std::bitset<256> down;
    bool capsLocked = false;
    std::vector<int> escapeCodes;
    unsigned int numLockMask = 0;
};

// Waits until one of the connections or the wake descriptor has something to
// read. False when the wait failed or a connection broke.
bool waitForInput(const KeyWatcher::State& state, int xfd, int recordFd) {
    pollfd fds[3] = {{xfd, POLLIN, 0}, {recordFd, POLLIN, 0}, {state.wakeFd, POLLIN, 0}};
    const int n = ::poll(fds, 3, -1);
    if (n < 0)
        return errno == EINTR;
    for (int i = 0; i < 2; ++i)
        if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            connectionLost = true;
            return false;
        }
    if (fds[2].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto r = ::read(state.wakeFd, &count, sizeof count);
    }
    return true;
}

void run(std::shared_ptr<KeyWatcher::State> state) {
    using Startup = KeyWatcher::State::Startup;
    pthread_setname_np(pthread_self(), "brenvix.keys");
    // A write to an X server that has gone raises SIGPIPE, which would end
    // the whole program: held back on this thread, the write fails instead
    // and the connection counts as lost.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    if (state->stopRequested) {
        state->report(Startup::failed);
        return;
    }
    installErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    Display* recording = display ? XOpenDisplay(DisplayString(display)) : nullptr;
    if (!recording) {
        if (display)
            XCloseDisplay(display);
        state->report(Startup::failed);
        return;
    }
    watcherDisplay = display;
    recordDisplay = recording;
    XSetIOErrorExitHandler(display, onConnectionLost, nullptr);
    XSetIOErrorExitHandler(recording, onConnectionLost, nullptr);
    const int xfd = ConnectionNumber(display);
    const int recordFd = ConnectionNumber(recording);

    XSession session(display, recording, *state);
    bool ready = session.startRecording();
    // Keys pressed once start() has returned are all seen: the recording has
    // begun when the server says so.
    while (ready && !session.recordingStarted && !state->stopRequested && !connectionLost) {
        XRecordProcessReplies(recording);
        if (!session.recordingStarted)
            ready = waitForInput(*state, xfd, recordFd);
    }
    if (!ready || !session.recordingStarted || state->stopRequested || connectionLost) {
        if (!connectionLost)
            session.stopRecording();
        XCloseDisplay(recording);
        XCloseDisplay(display);
        watcherDisplay = recordDisplay = nullptr;
        state->report(Startup::failed);
        return;
    }
    session.loadKeyboard();
    session.loadHeldKeys();
    state->report(Startup::ready);

    while (!state->stopRequested && !connectionLost) {
        session.grabEscape(state->escapeIsOurs.load());
        while (!connectionLost && !state->stopRequested && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) {
                session.endActiveGrab();
            } else if (event.type == MappingNotify) {
                XRefreshKeyboardMapping(&event.xmapping);
                const bool held = session.grabbed;
                session.grabEscape(false);
                session.loadKeyboard();
                session.grabEscape(held);
            }
        }
        if (!connectionLost && !state->stopRequested)
            XRecordProcessReplies(recording);
        if (state->stopRequested || connectionLost || !waitForInput(*state, xfd, recordFd))
            break;
    }
    if (!connectionLost) {
        session.grabEscape(false);
        session.stopRecording();
    }
    XCloseDisplay(recording);
    XCloseDisplay(display);
    watcherDisplay = recordDisplay = nullptr;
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

namespace {

// The XKB name of the physical key of a right-hand modifier's code; none for
// other codes.
const char* rightKeyName(std::uint16_t keyCode) {
    switch (keyCode) {
    case KeyWatcher::rightOptionKey: return "RALT";
    case KeyWatcher::rightControlKey: return "RCTL";
    case KeyWatcher::rightCommandKey: return "RWIN";
    default: return nullptr;
    }
}

// The key codes of the physical key named `keyName` on the current keyboard.
std::vector<int> keycodesNamed(Display* display, const char* keyName) {
    std::vector<int> codes;
    if (XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd)) {
        if (XkbGetNames(display, XkbKeyNamesMask, keyboard) == Success && keyboard->names && keyboard->names->keys)
            for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code)
                if (std::strncmp(keyboard->names->keys[code].name, keyName, XkbKeyNameLength) == 0)
                    codes.push_back(code);
        XkbFreeKeyboard(keyboard, 0, True);
    }
    return codes;
}

} // namespace

std::optional<bool> KeyWatcher::shiftsLevel(std::uint16_t keyCode) {
    // The physical key by its XKB name: layouts also give level shifts to
    // keys no keyboard has (such as "LVL3"), which do not count.
    const char* keyName = rightKeyName(keyCode);
    if (!keyName)
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    bool shifts = false;
    for (const int code : keycodesNamed(display, keyName)) {
        int perCode = 0;
        if (KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(code), 1, &perCode)) {
            for (int level = 0; level < perCode; ++level)
                shifts = shifts || syms[level] == XK_ISO_Level3_Shift || syms[level] == XK_Mode_switch;
            XFree(syms);
        }
    }
    XCloseDisplay(display);
    return shifts;
}

std::optional<bool> KeyWatcher::isHeld(std::uint16_t keyCode) {
    const char* keyName = rightKeyName(keyCode);
    if (!keyName)
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    bool held = false;
    for (const int code : keycodesNamed(display, keyName))
        held = held || ((keys[code / 8] >> (code % 8)) & 1);
    XCloseDisplay(display);
    return held;
}

} // namespace brx
