#include "platform/GraphicsAhead.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace brx {

namespace {
// GLX's configurations of a screen (glXGetFBConfigs), by the dispatching
// library the Qt Quick windows draw through.
using GetConfigs = void* (*)(Display*, int, int*);
constexpr const char* kGlx = "libGLX.so.0";
} // namespace

GraphicsAhead::GraphicsAhead() {
    loading_ = std::thread([this] {
        void* library = dlopen(kGlx, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        library_ = library;
        const auto getConfigs = reinterpret_cast<GetConfigs>(dlsym(library, "glXGetFBConfigs"));
        Display* display = XOpenDisplay(nullptr);
        if (!display || !getConfigs)
            return;
        display_ = display;
        int count = 0;
        if (void* configs = getConfigs(display, DefaultScreen(display), &count)) {
            XFree(configs);
            loaded_ = count > 0;
        }
    });
}

void GraphicsAhead::wait() {
    if (loading_.joinable())
        loading_.join();
}

GraphicsAhead::~GraphicsAhead() {
    wait();
    // The driver stays loaded as long as a window's connection holds it.
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
    if (library_)
        dlclose(library_);
}

} // namespace brx
