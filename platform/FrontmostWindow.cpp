#include "platform/FrontmostWindow.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace brx {

namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> Owned<Reply> owned(Reply* reply) { return Owned<Reply>(reply, &std::free); }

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
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        root_ = screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
        return connection_;
    }
    xcb_window_t root() const { return root_; }
    // The atom of `name` when the server knows it, else XCB_ATOM_NONE.
    xcb_atom_t existingAtom(const char* name) {
        const auto cookie = xcb_intern_atom(connection_, 1, std::uint16_t(std::strlen(name)), name);
        const auto reply = owned(xcb_intern_atom_reply(connection_, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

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
// none when the window or the property is not there.
std::optional<QByteArray> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, 1024);
    xcb_generic_error_t* error = nullptr;
    const auto reply = owned(xcb_get_property_reply(c, cookie, &error));
    std::free(error);
    if (!reply || reply->type != type) return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

} // namespace

std::optional<WindowClass> frontmostWindowClass() {
    static XConnection display;
    xcb_connection_t* c = display.connection();
    if (!c || display.root() == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t activeAtom = display.existingAtom("_NET_ACTIVE_WINDOW");
    if (activeAtom == XCB_ATOM_NONE) return std::nullopt;
    const auto active = property(c, display.root(), activeAtom, XCB_ATOM_WINDOW);
    if (!active || active->size() != sizeof(xcb_window_t)) return std::nullopt;
    xcb_window_t window = XCB_WINDOW_NONE;
    std::memcpy(&window, active->constData(), sizeof window);
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    // Two texts, each ended by a NUL, in Latin-1 (ICCCM).
    const auto value = property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!value || value->isEmpty()) return std::nullopt;
    const QList<QByteArray> parts = value->split('\0');
    return WindowClass{QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1))};
}

bool isCodingToolWindow(const WindowClass& window) {
    static const QSet<QString> classes = {
        // terminals
        QStringLiteral("gnome-terminal-server"), QStringLiteral("Gnome-terminal"), QStringLiteral("konsole"),
        QStringLiteral("xterm"), QStringLiteral("kitty"), QStringLiteral("Alacritty"),
        QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("com.mitchellh.ghostty"),
        QStringLiteral("dev.warp.Warp"),
        // code editors and agent applications
        QStringLiteral("Code"), QStringLiteral("Code - Insiders"), QStringLiteral("Cursor"),
        QStringLiteral("dev.zed.Zed"), QStringLiteral("Windsurf"),
    };
    const auto matches = [](const QString& text) {
        return classes.contains(text) || text.startsWith(QLatin1String("jetbrains-"));
    };
    return matches(window.instance) || matches(window.className);
}

bool frontmostIsCodingTool() {
    const std::optional<WindowClass> front = frontmostWindowClass();
    return front && isCodingToolWindow(*front);
}

} // namespace brx
