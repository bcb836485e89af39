#include "platform/IdleTime.h"

#include <QByteArray>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace brx {

namespace {

// The layout of XScreenSaverInfo (X11/extensions/scrnsaver.h), stable since
// the extension's first release. The library is loaded at run time so that a
// machine without it still runs, its idle time unknown.
struct SaverInfo {
    Window window;
    int state;
    int kind;
    unsigned long tilOrSince;
    unsigned long idle;
    unsigned long eventMask;
};

struct Saver {
    Display* display = nullptr;
    Bool (*queryExtension)(Display*, int*, int*) = nullptr;
    SaverInfo* (*allocInfo)() = nullptr;
    Status (*queryInfo)(Display*, Drawable, SaverInfo*) = nullptr;
    SaverInfo* info = nullptr;
    bool ready = false;

    Saver() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        void* lib = dlopen("libXss.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        queryExtension = reinterpret_cast<decltype(queryExtension)>(dlsym(lib, "XScreenSaverQueryExtension"));
        allocInfo = reinterpret_cast<decltype(allocInfo)>(dlsym(lib, "XScreenSaverAllocInfo"));
        queryInfo = reinterpret_cast<decltype(queryInfo)>(dlsym(lib, "XScreenSaverQueryInfo"));
        if (!queryExtension || !allocInfo || !queryInfo)
            return;
        display = XOpenDisplay(nullptr);
        if (!display)
            return;
        int event = 0, error = 0;
        if (!queryExtension(display, &event, &error))
            return;
        info = allocInfo();
        ready = info != nullptr;
    }
};

} // namespace

std::optional<double> inputIdleSeconds() {
    // One connection for the life of the program (main thread only).
    static Saver saver;
    if (!saver.ready)
        return std::nullopt;
    if (!saver.queryInfo(saver.display, DefaultRootWindow(saver.display), saver.info))
        return std::nullopt;
    return double(saver.info->idle) / 1000.0;
}

double secondsSinceLastInput() { return inputIdleSeconds().value_or(0); }

} // namespace brx
