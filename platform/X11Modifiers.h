#pragma once

// The X server's modifier bits that the app's key grabs look at. Only for
// sources that talk to X themselves (Xlib's macros stay out of the others).

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace brx {

// The modifier bit that NumLock sets on `display`; 0 when no key is NumLock.
inline unsigned int x11NumLockMask(Display* display) {
    unsigned int mask = 0;
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
        for (int mod = 0; numLock != 0 && mod < 8; ++mod)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[mod * map->max_keypermod + k] == numLock)
                    mask = 1u << mod;
        XFreeModifiermap(map);
    }
    return mask;
}

} // namespace brx
