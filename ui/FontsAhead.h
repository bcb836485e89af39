#pragma once

// The desktop's fonts, looked up on a thread of their own as the program
// starts: fontconfig's configuration and the list of installed fonts would
// otherwise be read at the first window's first text. What the lookup
// leaves is shared by every thread.

#include <thread>

namespace brx {

// Starts the lookup (the application object must exist); the thread given
// back joins it when it goes.
std::jthread lookUpFontsAhead();

} // namespace brx
