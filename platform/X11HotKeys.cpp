#include "platform/X11HotKeys.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/X11Modifiers.h"

#include <mutex>
#include <set>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcHotKeys, "brenvix.hotkeys")

// Xlib's default handlers end the process on a protocol error (a grab that
// another client holds gives BadAccess) or a lost connection. Errors on our
// connections are recorded here; those of other connections go on to the
// handlers that were there before. Main thread only.
std::set<::Display*>& ourDisplays() {
    static std::set<::Display*> displays;
    return displays;
}
int lastError = 0;
std::set<::Display*> lostDisplays;
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOErrorHandler = nullptr;

int onXError(::Display* display, XErrorEvent* error) {
    if (ourDisplays().contains(display)) {
        lastError = error->error_code;
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

int onXIOError(::Display* display) {
    if (ourDisplays().contains(display)) {
        lostDisplays.insert(display);
        return 0;
    }
    return previousIOErrorHandler ? previousIOErrorHandler(display) : 0;
}

// Returning (instead of ending the process) leaves the connection broken.
void onConnectionLost(::Display* display, void*) { lostDisplays.insert(display); }

void installErrorHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        previousErrorHandler = XSetErrorHandler(onXError);
        previousIOErrorHandler = XSetIOErrorHandler(onXIOError);
    });
}

::Display* dpy(void* display) { return static_cast<::Display*>(display); }

constexpr unsigned int kModifiers = ControlMask | Mod1Mask;

} // namespace

bool X11HotKeys::isX11Session() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    return qgetenv("XDG_SESSION_TYPE") != "wayland";
}

std::unique_ptr<X11HotKeys> X11HotKeys::connect(Handler handler, const QByteArray& displayName) {
    installErrorHandlers();
    ::Display* display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return nullptr;
    return std::unique_ptr<X11HotKeys>(new X11HotKeys(std::move(handler), display));
}

X11HotKeys::X11HotKeys(Handler handler, void* display) : handler_(std::move(handler)), display_(display) {
    ::Display* d = dpy(display_);
    ourDisplays().insert(d);
    XSetIOErrorExitHandler(d, onConnectionLost, nullptr);
    root_ = DefaultRootWindow(d);
    Bool supported = False;
    detectable_ = XkbSetDetectableAutoRepeat(d, True, &supported) && supported;
    numLockMask_ = x11NumLockMask(d);
    XSelectInput(d, root_, KeyPressMask | KeyReleaseMask);
    XSync(d, False);
    notifier_ = new QSocketNotifier(ConnectionNumber(d), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

X11HotKeys::~X11HotKeys() {
    ::Display* d = dpy(display_);
    delete notifier_;
    if (!lostDisplays.contains(d)) {
        for (const auto& [id, code] : std::map<int, int>(codes_))
            ungrab(id);
    }
    XCloseDisplay(d);
    ourDisplays().erase(d);
    lostDisplays.erase(d);
}

bool X11HotKeys::grab(int id, const char* keyName) {
    ::Display* d = dpy(display_);
    if (lostDisplays.contains(d) || codes_.contains(id))
        return codes_.contains(id);
    const KeySym sym = XStringToKeysym(keyName);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (code == 0)
        return false;
    const unsigned int locks[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
    lastError = 0;
    for (std::size_t v = 0; v < std::size(locks); ++v) {
        if (v >= 2 && numLockMask_ == 0)
            break;
        XGrabKey(d, code, kModifiers | locks[v], root_, False, GrabModeAsync, GrabModeAsync);
    }
    XSync(d, False);
    codes_[id] = code;
    down_[id] = false;
    // Events read while waiting for the server wait in Xlib's queue.
    QTimer::singleShot(0, this, [this] { readEvents(); });
    if (lastError != 0 || lostDisplays.contains(d)) {
        qCDebug(lcHotKeys).noquote() << QStringLiteral("Brenvix: Ctrl+Alt+%1 is held by another application").arg(QLatin1String(keyName));
        ungrab(id);
        return false;
    }
    return true;
}

void X11HotKeys::ungrab(int id) {
    const auto it = codes_.find(id);
    if (it == codes_.end())
        return;
    ::Display* d = dpy(display_);
    if (!lostDisplays.contains(d)) {
        const unsigned int locks[] = {0, LockMask, numLockMask_, LockMask | numLockMask_};
        // Letting go of a grab that failed for one variant gives an error for
        // that variant only; it is dropped.
        for (std::size_t v = 0; v < std::size(locks); ++v) {
            if (v >= 2 && numLockMask_ == 0)
                break;
            XUngrabKey(d, it->second, kModifiers | locks[v], root_);
        }
        XSync(d, False);
        lastError = 0;
    }
    codes_.erase(it);
    down_.erase(id);
}

void X11HotKeys::readEvents() {
    ::Display* d = dpy(display_);
    if (lostDisplays.contains(d)) {
        notifier_->setEnabled(false);
        return;
    }
    // Read every event there is; the handler runs after, so a handler that
    // drops this object ends nothing half-way.
    struct Report {
        int id = 0;
        bool pressed = false;
        unsigned long time = 0;
    };
    std::vector<Report> reports;
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        const XKeyEvent& key = event.xkey;
        const unsigned int mods = key.state & ~(LockMask | numLockMask_);
        int id = -1;
        for (const auto& [candidate, code] : codes_)
            if (code == int(key.keycode))
                id = candidate;
        if (id < 0)
            continue;
        if (event.type == KeyRelease && !detectable_ && XEventsQueued(d, QueuedAfterReading) > 0) {
            // Without detectable auto-repeat a held key gives release-press
            // pairs at the same time: the pair is a repeat.
            XEvent next;
            XPeekEvent(d, &next);
            if (next.type == KeyPress && next.xkey.keycode == key.keycode && next.xkey.time == key.time) {
                XNextEvent(d, &next);
                continue;
            }
        }
        bool& isDown = down_[id];
        if (event.type == KeyPress) {
            // A press with other modifiers than Ctrl and Alt is not ours;
            // a press while down is the server's repeat.
            if ((mods & (ControlMask | Mod1Mask | ShiftMask | Mod4Mask)) != kModifiers || isDown)
                continue;
            isDown = true;
            reports.push_back({id, true, key.time});
        } else if (isDown) {
            isDown = false;
            reports.push_back({id, false, key.time});
        }
    }
    if (lostDisplays.contains(d))
        notifier_->setEnabled(false);
    const QPointer<X11HotKeys> self(this);
    const Handler handler = handler_;
    for (const Report& report : reports)
        if (self && handler) {
            lastKeyTime_ = report.time;
            handler(report.id, report.pressed);
        }
}

} // namespace brx
