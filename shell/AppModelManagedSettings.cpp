#include "model/AppModel.h"
#include "model/CoreState.h"

#include "shell/ManagedSettings.h"

namespace brx {

void AppModel::applyManagedSettings() {
    // Only a value that differs is written, so the settings' after-change
    // work, which calls this again, ends there.
    Preferences forced = core().prefs();
    if (applyManagedValues(forced, readManagedValues(managedSettingsFile())))
        core().mutatePrefs([&](Preferences& p) { p = std::move(forced); });
}

} // namespace brx
