#pragma once

// Carrying out the command of a chosen palette row through the app model's
// own operations. A command that needs a window opened is left to the view,
// which is told which window.

#include "capture/PaletteItem.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// Carries the command out (or starts it, for the commands that run as a
// task) and answers true; false when the caller has to finish it by opening
// a window: always for openSettings and openWindow, and for every setUp but
// the Google sign-in started here. Links (a meeting's join link, a found
// link) open only for https and the app's own scheme. A rewrite, a wait or a
// plan equal to one still running is not started again.
bool runPaletteCommand(AppModel& model, const PaletteItem::Command& command);

// The window a caller opens when runPaletteCommand answered false: "main"
// for openWindow, else "settings"; none when the command was carried out.
std::optional<QString> windowAfterRun(const PaletteItem::Command& command, bool done);

// True when the palette may open the address: an absolute https link or one
// of the app's own links.
bool paletteMayOpen(const Url& url);

} // namespace brx::capture
