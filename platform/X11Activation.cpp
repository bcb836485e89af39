#include "platform/X11Activation.h"

#include "platform/XcbConnection.h"

#include <cstdlib>
#include <cstring>

namespace brx {

namespace {

// The window that carries the user time: the one the window names in
// _NET_WM_USER_TIME_WINDOW (Qt keeps one), else the window itself.
xcb_window_t userTimeWindow(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t name = xcb::atom(c, "_NET_WM_USER_TIME_WINDOW");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t found = window;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        found = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return found;
}

void setUserTime(xcb_connection_t* c, xcb_window_t window, std::uint32_t time) {
    const xcb_atom_t userTime = xcb::atom(c, "_NET_WM_USER_TIME");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, userTimeWindow(c, window), userTime, XCB_ATOM_CARDINAL, 32, 1,
                        &time);
}

// Sends a request about one of our windows to the window manager (through
// the root window, as the window manager specification asks), then flushes.
void askWindowManager(xcb_connection_t* c, const xcb_client_message_event_t& event) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen)
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

void setUserTimeBeforeShowing(QWindow& window, unsigned long eventTime) {
    xcb_connection_t* c = xcb::qtConnection();
    if (!c || eventTime == 0)
        return;
    setUserTime(c, xcb_window_t(window.winId()), std::uint32_t(eventTime));
    xcb_flush(c);
}

void activateWithUserTime(QWindow& window, unsigned long eventTime) {
    window.requestActivate();
    xcb_connection_t* c = xcb::qtConnection();
    if (!c || eventTime == 0)
        return;
    const auto w = xcb_window_t(window.winId());
    const auto time = std::uint32_t(eventTime);
    // Qt may have stamped the window with an older time as it showed it.
    setUserTime(c, w, time);
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = xcb::atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1; // asked by an application
    event.data.data32[1] = time;
    event.data.data32[2] = 0;
    askWindowManager(c, event);
}

} // namespace brx
