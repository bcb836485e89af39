/*
 * Reads and changes window manager state of X11 windows over Qt's own xcb connection, and finds
 * the screen the user is working on. The state setters rewrite a property on the window, send the
 * matching client message to the root window and then flush. The queries go through values() or a
 * direct xcb request and wait for the server's reply. Without an xcb connection the setters do
 * nothing and the window and compositor queries answer false, zero or null.
 */
#include "platform/X11FloatingPanel.h"

#include "platform/XcbConnection.h"

#include <QCursor>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brx {

namespace floatingpanel {

// Takes the first screen of the X setup; 0 when the setup lists none.
xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(0);
}

// The 32-bit values of `property` on `window`.
std::vector<std::uint32_t> values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    std::vector<std::uint32_t> out;
    // The length 64 counts 32-bit units, so at most 64 values come back. A property that is absent
    // or of another type yields an empty list.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr);
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 12 bytes make 3 values. They are copied out because the reply is
        // freed below.
        out.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

void sendToRoot(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type, std::uint32_t a, std::uint32_t b,
                std::uint32_t d) {
    xcb_client_message_event_t event;
    // Clears the data words not set below, so they go out as zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = a;
    event.data.data32[1] = b;
    event.data.data32[2] = d;
    // A window manager selects these events on the root window, so it gets the message although
    // the event names another window. Nothing is flushed here; the callers do that once their
    // requests are queued.
    xcb_send_event(c, 0, rootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

} // namespace floatingpanel

using floatingpanel::rootOf;
using floatingpanel::sendToRoot;
using floatingpanel::values;

void keepOnEveryDesktop(QWindow& window) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return;
    const auto w = xcb_window_t(window.winId());
    const xcb_atom_t state = xcb::atom(c, "_NET_WM_STATE");
    const xcb_atom_t sticky = xcb::atom(c, "_NET_WM_STATE_STICKY");
    const xcb_atom_t desktop = xcb::atom(c, "_NET_WM_DESKTOP");
    // Without a window manager the properties are what there is; with one
    // the messages ask it (it owns the properties of a mapped window).
    std::vector<std::uint32_t> states = values(c, w, state, XCB_ATOM_ATOM);
    // The property is replaced whole below, so the states already there are kept in the list, and
    // sticky is added only when absent.
    if (std::find(states.begin(), states.end(), sticky) == states.end()) states.push_back(sticky);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, std::uint32_t(states.size()),
                        states.data());
    // As a desktop number this value means all desktops; isOnEveryDesktop() tests for the same
    // one.
    const std::uint32_t all = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    sendToRoot(c, w, state, 1 /* add */, sticky, 0);
    sendToRoot(c, w, desktop, all, 2, 0);
    xcb_flush(c);
}

void setSkipsTaskBar(QWindow& window, bool skip) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return;
    const auto w = xcb_window_t(window.winId());
    const xcb_atom_t state = xcb::atom(c, "_NET_WM_STATE");
    const xcb_atom_t taskBar = xcb::atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t pager = xcb::atom(c, "_NET_WM_STATE_SKIP_PAGER");
    // As for the desktops above: the property for a window no manager owns
    // yet, the message for the manager of a mapped one.
    std::vector<std::uint32_t> states = values(c, w, state, XCB_ATOM_ATOM);
    // Both atoms go first, so setting the flag twice leaves no duplicates and other states
    // survive: sticky plus task bar becomes sticky, task bar, pager with skip, and sticky alone
    // without it.
    std::erase_if(states, [&](std::uint32_t a) { return a == taskBar || a == pager; });
    if (skip) {
        states.push_back(taskBar);
        states.push_back(pager);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, std::uint32_t(states.size()),
                        states.data());
    // One state message can carry two atoms, so the task bar and the pager change together.
    sendToRoot(c, w, state, skip ? 1 /* add */ : 0 /* remove */, taskBar, pager);
    xcb_flush(c);
}

bool skipsTaskBar(QWindow& window) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return false;
    const std::vector<std::uint32_t> states =
        values(c, xcb_window_t(window.winId()), xcb::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    // Only the task bar atom decides; the pager one is not looked at.
    return std::find(states.begin(), states.end(), xcb::atom(c, "_NET_WM_STATE_SKIP_TASKBAR")) != states.end();
}

bool isOnEveryDesktop(QWindow& window) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return false;
    const auto w = xcb_window_t(window.winId());
    const std::vector<std::uint32_t> states = values(c, w, xcb::atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), xcb::atom(c, "_NET_WM_STATE_STICKY")) != states.end()) return true;
    // A manager without the sticky state (openbox) keeps the window on
    // every desktop by its desktop number alone.
    const std::vector<std::uint32_t> desktop = values(c, w, xcb::atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    return !desktop.empty() && desktop.front() == 0xFFFFFFFF;
}

unsigned long activeX11Window() {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return 0;
    const std::vector<std::uint32_t> active = values(c, rootOf(c), xcb::atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

QScreen* screenOfActiveX11Window() {
    xcb_connection_t* c = xcb::qtConnection();
    const auto window = xcb_window_t(activeX11Window());
    if (!c || window == 0) return nullptr;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    // The window can close between the two requests, so a missing reply counts as no screen.
    if (!size) return nullptr;
    const int halfWidth = size->width / 2;
    const int halfHeight = size->height / 2;
    std::free(size);
    // Turns the window's middle into root coordinates: an 800 by 600 window at (100, 50) gives
    // (500, 350).
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, rootOf(c), std::int16_t(halfWidth), std::int16_t(halfHeight)), nullptr);
    if (!at) return nullptr;
    const QPoint middle(at->dst_x, at->dst_y);
    std::free(at);
    // The server counts device pixels; a scaled screen keeps its origin and
    // divides its size, so its device area starts where its own does.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        // A 1280 by 720 screen at (1920, 0) with ratio 1.5 covers 1920 by 1080 device pixels from
        // there, so (3000, 900) is on it although its unscaled area ends above that point.
        if (QRect(area.topLeft(), QSize(qRound(area.width() * ratio), qRound(area.height() * ratio))).contains(middle))
            return screen;
    }
    return nullptr;
}

// The active window comes first, since the pointer may rest on another screen; the pointer's
// screen is used when no active window can be placed, and the primary one last.
QScreen* screenWithKeyboard() {
    if (QScreen* s = screenOfActiveX11Window()) return s;
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    return QGuiApplication::primaryScreen();
}

void activateX11Window(unsigned long window) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c || window == 0) return;
    // Source 2: the user's own choice, which a window manager that guards
    // the focus still honours.
    sendToRoot(c, xcb_window_t(window), xcb::atom(c, "_NET_ACTIVE_WINDOW"), 2, XCB_CURRENT_TIME, 0);
    xcb_flush(c);
}

bool lacksCompositor() {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c) return false;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, xcb::atom(c, "_NET_WM_CM_S0")), nullptr);
    // A compositing manager owns this selection for screen 0 while it runs, so no owner means none
    // is running. A failed request counts as none too, whereas a missing X11 connection answered
    // false above.
    const bool none = !reply || reply->owner == XCB_WINDOW_NONE;
    std::free(reply);
    return none;
}

} // namespace brx
