#pragma once

// A usage event and the surfaces the list is opened in.
//
// Still missing: the event itself (its name and properties) and the named
// events the app reports.

#include "foundation/Enum.h"

namespace brx {

struct UsageEvent {
    // Where the list was opened: the floating panel or the main window.
    enum class Surface { panel, window };
};
BRX_ENUM(UsageEvent::Surface, "panel", "window")

} // namespace brx
