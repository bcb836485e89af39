#pragma once

// When the user last looked at the list: items that came afterwards are new.
// The time moves forward when the user leaves the drop-down panel; it is kept
// in the user defaults under "lastLookedAt", so the first look after a
// restart compares with the last look before it.

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::shell {

// True when `loop` was added strictly after the last look. Before any look,
// an item without an added time and a sample item are never new.
bool isNewSinceLooked(const AppModel& model, const Loop& loop);

// Records now (the model's exact time) as the last-looked time, in the model
// and in the user defaults.
void markLooked(AppModel& model);

} // namespace brx::shell
