#pragma once

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Writes the day's first thing as JSON to the user-defaults key "firstThing";
// none removes the key (sending/FirstThingSave.cpp).
void saveFirstThing(const AppModel& model);

} // namespace brx::day
