#include "platform/FrontmostWindow.h"

#include "platform/KnownApps.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace brx {

namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> owned(Reply* reply) { return Owned<Reply>(reply, &std::free); }

// The atom of `name`; unless `onlyIfExists`, made when the server does not
// know it yet (a window manager that starts later names the active window
// under it). XCB_ATOM_NONE when the request failed, or the atom is unknown
// and only an existing one was asked for.
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name, bool onlyIfExists = false) {
    const auto cookie = xcb_intern_atom(c, onlyIfExists ? 1 : 0, std::uint16_t(std::strlen(name)), name);
    const auto reply = owned(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The root window of screen `screenNumber`; none when there is no such screen.
xcb_window_t rootWindow(xcb_connection_t* c, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// One connection to the display named by DISPLAY, made when first needed and
// made again when DISPLAY changes or the connection broke. Every request
// answers with an error value: nothing here can end the program.
class XConnection {
  public:
    ~XConnection() { drop(); }

    xcb_connection_t* connection() {
        const QByteArray name = qgetenv("DISPLAY");
        if (connection_ && (name != name_ || xcb_connection_has_error(connection_))) drop();
        if (connection_ || name.isEmpty()) return connection_;
        int screenNumber = 0;
        connection_ = xcb_connect(name.constData(), &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            drop();
            return nullptr;
        }
        name_ = name;
        root_ = rootWindow(connection_, screenNumber);
        return connection_;
    }
    xcb_window_t root() const { return root_; }
    // The atom of `name` when the server knows it, else XCB_ATOM_NONE.
    xcb_atom_t existingAtom(const char* name) { return atomNamed(connection_, name, true); }

  private:
    void drop() {
        if (connection_) xcb_disconnect(connection_);
        connection_ = nullptr;
        root_ = XCB_WINDOW_NONE;
    }

    xcb_connection_t* connection_ = nullptr;
    QByteArray name_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

// The value of `window`'s property `property` of `type` (up to 4 KiB), or
// none when the window or the property is not there. XCB_GET_PROPERTY_TYPE_ANY
// takes a value of any type.
std::optional<QByteArray> windowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    xcb_generic_error_t* error = nullptr;
    const auto reply = owned(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->type == XCB_ATOM_NONE || (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// The window that `root`'s _NET_ACTIVE_WINDOW names; none when it names none.
// Window managers write it as a WINDOW; other tools (xprop) as another type
// of format 32, which reads the same.
std::optional<xcb_window_t> activeWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t activeAtom) {
    const auto active = windowProperty(c, root, activeAtom, XCB_GET_PROPERTY_TYPE_ANY);
    if (!active || active->size() != sizeof(xcb_window_t)) return std::nullopt;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, active->constData(), sizeof window);
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    return window;
}

// Two texts, each ended by a NUL, in Latin-1 (ICCCM).
std::optional<WindowClass> windowClass(xcb_connection_t* c, xcb_window_t window) {
    const auto value = windowProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!value || value->isEmpty()) return std::nullopt;
    const QList<QByteArray> parts = value->split('\0');
    return WindowClass{QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1))};
}

// The application's id of `window`: its desktop id, else its class (see the
// header). The atoms are XCB_ATOM_NONE where the server does not know them.
std::optional<QString> appIdOfWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t gtkIdAtom,
                                     xcb_atom_t kdeFileAtom, xcb_atom_t utf8Atom) {
    for (const xcb_atom_t idAtom : {gtkIdAtom, kdeFileAtom}) {
        if (idAtom == XCB_ATOM_NONE || utf8Atom == XCB_ATOM_NONE) continue;
        const auto value = windowProperty(c, window, idAtom, utf8Atom);
        if (!value) continue;
        QString id = QString::fromUtf8(*value).trimmed();
        id = id.mid(id.lastIndexOf(u'/') + 1);
        if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
        if (!id.isEmpty()) return id;
    }
    const std::optional<WindowClass> cls = windowClass(c, window);
    if (!cls) return std::nullopt;
    if (!cls->className.isEmpty()) return cls->className;
    if (!cls->instance.isEmpty()) return cls->instance;
    return std::nullopt;
}

// The window's title: _NET_WM_NAME in UTF-8, else WM_NAME in Latin-1.
std::optional<QString> windowTitle(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netNameAtom, xcb_atom_t utf8Atom) {
    if (netNameAtom != XCB_ATOM_NONE && utf8Atom != XCB_ATOM_NONE) {
        if (const auto value = windowProperty(c, window, netNameAtom, utf8Atom); value && !value->isEmpty()) {
            return QString::fromUtf8(*value);
        }
    }
    if (const auto value = windowProperty(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING); value && !value->isEmpty()) {
        return QString::fromLatin1(*value);
    }
    return std::nullopt;
}

XConnection& frontDisplay() {
    static XConnection display;
    return display;
}

// The active window on the shared connection; none when it is unknown.
std::optional<xcb_window_t> frontWindow() {
    XConnection& display = frontDisplay();
    xcb_connection_t* c = display.connection();
    if (!c || display.root() == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t activeAtom = display.existingAtom("_NET_ACTIVE_WINDOW");
    if (activeAtom == XCB_ATOM_NONE) return std::nullopt;
    return activeWindow(c, display.root(), activeAtom);
}

} // namespace

std::optional<QString> frontmostAppId() {
    const std::optional<xcb_window_t> window = frontWindow();
    if (!window) return std::nullopt;
    XConnection& display = frontDisplay();
    return appIdOfWindow(display.connection(), *window, display.existingAtom("_GTK_APPLICATION_ID"),
                         display.existingAtom("_KDE_NET_WM_DESKTOP_FILE"), display.existingAtom("UTF8_STRING"));
}

std::optional<qint64> frontmostPid() {
    const std::optional<xcb_window_t> window = frontWindow();
    if (!window) return std::nullopt;
    XConnection& display = frontDisplay();
    const xcb_atom_t pidAtom = display.existingAtom("_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE) return std::nullopt;
    const std::optional<QByteArray> value = windowProperty(display.connection(), *window, pidAtom, XCB_ATOM_CARDINAL);
    if (!value || value->size() != sizeof(std::uint32_t)) return std::nullopt;
    std::uint32_t pid = 0;
    std::memcpy(&pid, value->constData(), sizeof pid);
    if (pid == 0) return std::nullopt;
    return qint64(pid);
}

std::optional<WindowClass> frontmostWindowClass() {
    const std::optional<xcb_window_t> window = frontWindow();
    if (!window) return std::nullopt;
    return windowClass(frontDisplay().connection(), *window);
}

bool isCodingToolWindow(const WindowClass& window) {
    const auto codingTool = [](const QString& name) {
        const std::optional<AppKind> kind = appKind(name);
        return kind && isCodingToolKind(*kind);
    };
    return codingTool(window.instance) || codingTool(window.className);
}

bool isTerminalWindow(const WindowClass& window) {
    return appKind(window.instance) == AppKind::terminal || appKind(window.className) == AppKind::terminal;
}

bool frontmostIsCodingTool() {
    const std::optional<WindowClass> front = frontmostWindowClass();
    return front && isCodingToolWindow(*front);
}

namespace {
Q_LOGGING_CATEGORY(lcFrontApp, "brenvix.workspace")
} // namespace

struct FrontAppWatch::Watch {
    ~Watch() {
        notifier.reset();
        if (c) xcb_disconnect(c);
    }

    // The name of the application of the active window (see the header).
    std::optional<QString> frontApp() const {
        const std::optional<xcb_window_t> window = activeWindow(c, root, activeAtom);
        if (!window) return std::nullopt;
        return appIdOfWindow(c, *window, gtkIdAtom, kdeFileAtom, utf8Atom);
    }

    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t activeAtom = XCB_ATOM_NONE;
    xcb_atom_t gtkIdAtom = XCB_ATOM_NONE;
    xcb_atom_t kdeFileAtom = XCB_ATOM_NONE;
    xcb_atom_t utf8Atom = XCB_ATOM_NONE;
    xcb_atom_t netNameAtom = XCB_ATOM_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
};

namespace {

// Asks for the property changes of `window` (its title) on the watch's
// connection; the window may be gone already, which is harmless.
void followWindow(xcb_connection_t* c, xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

} // namespace

std::optional<QString> FrontAppWatch::frontTitle() const {
    if (!watch_) return std::nullopt;
    const std::optional<xcb_window_t> window = activeWindow(watch_->c, watch_->root, watch_->activeAtom);
    if (!window) return std::nullopt;
    return windowTitle(watch_->c, *window, watch_->netNameAtom, watch_->utf8Atom);
}

FrontAppWatch::FrontAppWatch(QObject* parent) : QObject(parent) {}

FrontAppWatch::~FrontAppWatch() = default;

bool FrontAppWatch::start() {
    if (watch_) return true;
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) return false;
    auto watch = std::make_unique<Watch>();
    int screenNumber = 0;
    watch->c = xcb_connect(name.constData(), &screenNumber);
    if (xcb_connection_has_error(watch->c)) return false;
    watch->root = rootWindow(watch->c, screenNumber);
    if (watch->root == XCB_WINDOW_NONE) return false;
    watch->activeAtom = atomNamed(watch->c, "_NET_ACTIVE_WINDOW");
    watch->gtkIdAtom = atomNamed(watch->c, "_GTK_APPLICATION_ID");
    watch->kdeFileAtom = atomNamed(watch->c, "_KDE_NET_WM_DESKTOP_FILE");
    watch->utf8Atom = atomNamed(watch->c, "UTF8_STRING");
    watch->netNameAtom = atomNamed(watch->c, "_NET_WM_NAME");
    if (watch->activeAtom == XCB_ATOM_NONE) return false;
    // Our own connection's interest in the root window: its property changes.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const auto cookie = xcb_change_window_attributes_checked(watch->c, watch->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(watch->c, cookie)) {
        std::free(error);
        return false;
    }
    front_ = watch->frontApp();
    if (const std::optional<xcb_window_t> window = activeWindow(watch->c, watch->root, watch->activeAtom)) {
        frontWindow_ = *window;
        followWindow(watch->c, *window);
    }
    watch->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(watch->c), QSocketNotifier::Read);
    connect(watch->notifier.get(), &QSocketNotifier::activated, this, &FrontAppWatch::readEvents);
    watch_ = std::move(watch);
    // Events read in along with the replies above wait in the queue.
    readEvents();
    return true;
}

void FrontAppWatch::readEvents() {
    if (!watch_) return;
    // Reading the front application reads the socket too: events that came
    // with its replies wait in the queue, so the loop goes on until a round
    // finds no change.
    for (;;) {
        bool activeChanged = false;
        bool titleChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(watch_->c)) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                activeChanged = activeChanged || (notify->window == watch_->root && notify->atom == watch_->activeAtom);
                titleChanged = titleChanged || (frontWindow_ && notify->window == *frontWindow_ &&
                                                (notify->atom == watch_->netNameAtom || notify->atom == XCB_ATOM_WM_NAME));
            }
            std::free(event);
        }
        if (xcb_connection_has_error(watch_->c)) {
            qCWarning(lcFrontApp) << "Brenvix: the display connection broke; the application in front is no longer followed";
            watch_->notifier->setEnabled(false);
            return;
        }
        if (activeChanged) {
            const std::optional<xcb_window_t> window = activeWindow(watch_->c, watch_->root, watch_->activeAtom);
            const std::optional<unsigned> now = window ? std::optional<unsigned>(*window) : std::nullopt;
            if (now != frontWindow_) {
                frontWindow_ = now;
                if (now) followWindow(watch_->c, *now);
                titleChanged = true;
            }
        }
        if (!activeChanged && !titleChanged) return;
        if (activeChanged) {
            std::optional<QString> front = watch_->frontApp();
            if (front != front_) {
                front_ = front;
                emit frontAppChanged(front);
                // The application's first title is read on its arrival.
                continue;
            }
        }
        if (titleChanged) emit frontTitleChanged();
    }
}

} // namespace brx

