#pragma once

#include "people/OpenPerson.h"

namespace brx::windows {

// Closes history, the command palette, people and the person page, the
// shortcuts sheet and the simple settings panel.
using shell::closeAllOverlays;

} // namespace brx::windows
