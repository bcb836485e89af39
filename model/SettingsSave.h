#pragma once

// The one save of the settings record that every window and page asks for.
// A change asks for a save soon; the asks of the next 300 ms (on the model's
// clock) become one write, so typing a name or dragging a slider writes the
// defaults file once, not once a keystroke. Whatever is pending is written
// at once when a window closes or loses the focus and when the app quits.

namespace brx {

class AppModel;

// How long a save waits for more changes, in seconds.
inline constexpr double kSettingsSaveDelay = 0.3;

// Asks for one save of the settings `kSettingsSaveDelay` from now; an ask
// while one is pending joins it. The wait ends with the model.
void saveSettingsSoon(AppModel& model);
// Writes the settings now when a save is pending; nothing otherwise.
void flushSettingsSave(AppModel& model);

} // namespace brx
