#include "model/AppModel.h"

#include "shell/ManagedSettings.h"

namespace brx {

void AppModel::applyManagedSettings() {
    if (applyManagedValues(prefs, readManagedValues(managedSettingsFile()))) emit prefsChanged();
}

} // namespace brx
