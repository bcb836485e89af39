#include "platform/GioTypes.h"

#include <gio/gio.h>

#include <mutex>

namespace brx {

void readyGioTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The interfaces first, then the classes that implement them, each
        // set up (and kept: GLib keeps a class set up for the run).
        g_type_ensure(G_TYPE_INITABLE);
        g_type_ensure(G_TYPE_ASYNC_INITABLE);
        g_type_ensure(G_TYPE_DBUS_INTERFACE);
        for (const GType type : {G_TYPE_DBUS_CONNECTION, G_TYPE_DBUS_PROXY, G_TYPE_DBUS_MESSAGE, G_TYPE_SOCKET,
                                 G_TYPE_SOCKET_CLIENT, G_TYPE_SOCKET_CONNECTION, G_TYPE_UNIX_SOCKET_ADDRESS,
                                 G_TYPE_SETTINGS})
            g_type_class_unref(g_type_class_ref(type));
    });
}

} // namespace brx
