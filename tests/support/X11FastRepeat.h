#pragma once

// The X server's auto-repeat of a held key, quickened while this lives (for
// the tests that hold keys on the throwaway Xvfb display).

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace brx::test {

class FastRepeat {
public:
    explicit FastRepeat(Display* display) : display(display) {
        XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval);
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
        XSync(display, False);
    }
    ~FastRepeat() {
        XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delay, interval);
        XSync(display, False);
    }
    FastRepeat(const FastRepeat&) = delete;
    FastRepeat& operator=(const FastRepeat&) = delete;

private:
    Display* display;
    unsigned int delay = 660, interval = 40;
};

} // namespace brx::test
