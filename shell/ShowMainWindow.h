#pragma once

// Bringing the main window to the front.

#include <functional>

namespace brx {

// Brings the main window forward (raised, restored when minimised, given the
// focus), or opens it when it is not open.
//
// Still missing: the main window itself. Until it exists the shell installs
// what showing it means with setMainWindowShower; without one nothing happens.
void showMainWindow();

// Installs what showMainWindow does, replacing the one before; an empty
// function removes it. Main thread only.
void setMainWindowShower(std::function<void()> shower);

} // namespace brx
