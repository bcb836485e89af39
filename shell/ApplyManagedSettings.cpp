#include "shell/ManagedSettings.h"

#include "model/AppModel.h"
#include "model/CoreState.h"


namespace brx {

void shell::applyManagedSettings(AppModel& model) {
    // Only a value that differs is written, so the settings' after-change
    // work, which calls this again, ends there.
    Preferences forced = model.core().prefs();
    if (applyManagedValues(forced, readManagedValues(managedSettingsFile())))
        model.core().mutatePrefs([&](Preferences& p) { p = std::move(forced); });
}

} // namespace brx
