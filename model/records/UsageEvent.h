#pragma once

// A usage event and the surfaces the list is opened in.
//
// Still missing: the event itself (its name and properties) and the other
// named events the app reports; the age bucket of "undone" is here.

#include "foundation/APIError.h"
#include "foundation/Enum.h"

#include <QString>

namespace brx {

struct UsageEvent {
    // Where the list was opened: the floating panel or the main window.
    enum class Surface { panel, window };

    // The short code of an error's kind sent with failure events: "http_"
    // and the status, "no_key", "refused", "not_connected", "timed_out",
    // "declined", "bad_response", or "network" for a failure on the way.
    static QString errorReason(const RequestError& error);
    // The "after" of an undone action, from its age in seconds: "under_10s",
    // "under_1m", "under_10m", else "10m_plus".
    static QString undoneAfter(double seconds);
};
BRX_ENUM(UsageEvent::Surface, "panel", "window")

} // namespace brx
