#pragma once

// What the tests of the app's own windows on a real X server share: they run
// only where Qt draws on the throwaway Xvfb display inside a widgets
// application, as the app does (CTest's x11-windows), in a home of their own
// with an in-memory secret store, and press keys with XTest.

#include "tests/support/FakeSecretStore.h"
#include "tests/support/TempHome.h"

#include <functional>

class QLineEdit;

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

    // Shows `field` in a window of its own and gives it the keyboard focus.
    static void focusField(QLineEdit& field);

    Display* display = nullptr;
    FakeSecretStore secrets;
};

// Runs the event loop until `done` holds; false when `ms` passed first.
bool pumpUntil(const std::function<bool()>& done, int ms = 3000);

} // namespace brx::test
