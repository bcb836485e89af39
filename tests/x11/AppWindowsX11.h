#pragma once

// What the tests of the app's own windows on a real X server share: they run
// only where Qt draws on the throwaway Xvfb display inside a widgets
// application, as the app does (CTest's x11-windows), in a home of their own
// with an in-memory secret store, and press keys with XTest.

#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"

// Xlib's own name of a display connection; its macros stay out of this
// header, so that it can stand among the Qt headers that they break.
typedef struct _XDisplay Display;

namespace brx::test {

class AppWindowsX11 : public TempHome {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Presses (or lets go of) the key of `keysym` on the display.
    void press(unsigned long keysym, bool down);

    Display* display = nullptr;
    FakeSecretStore secrets;
};

} // namespace brx::test
