#include "platform/DisplaySleep.h"

#include <QByteArray>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace brx {

namespace {

// The power levels of the extension (X11/extensions/dpmsconst.h).
constexpr unsigned short kDisplayOn = 0;

struct PowerManagement {
    Display* display = nullptr;
    Bool (*queryExtension)(Display*, int*, int*) = nullptr;
    Bool (*capable)(Display*) = nullptr;
    Status (*info)(Display*, unsigned short*, unsigned char*) = nullptr;
    bool ready = false;

    PowerManagement() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        void* lib = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        queryExtension = reinterpret_cast<decltype(queryExtension)>(dlsym(lib, "DPMSQueryExtension"));
        capable = reinterpret_cast<decltype(capable)>(dlsym(lib, "DPMSCapable"));
        info = reinterpret_cast<decltype(info)>(dlsym(lib, "DPMSInfo"));
        if (!queryExtension || !capable || !info)
            return;
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        int event = 0, error = 0;
        ready = queryExtension(display, &event, &error) && capable(display);
    }
};

} // namespace

std::optional<bool> displayAsleepNow() {
    // One connection for the life of the program (main thread only).
    static PowerManagement power;
    if (!power.ready)
        return std::nullopt;
    unsigned short level = kDisplayOn;
    unsigned char enabled = 0;
    if (!power.info(power.display, &level, &enabled))
        return std::nullopt;
    return enabled && level != kDisplayOn;
}

} // namespace brx
