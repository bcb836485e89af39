/*
 * Clears the six open states kept in the model's list state without first checking which are set;
 * the person's becomes nullopt.
 */
#include "windows/Overlays.h"

#include "model/AppModel.h"
#include "model/ListState.h"

namespace brx {

void windows::closeAllOverlays(AppModel& model) {
    model.list().setHistoryOpen(false);
    model.list().setPaletteOpen(false);
    model.list().setPeopleOpen(false);
    model.list().setPersonOpen(std::nullopt);
    model.list().setShortcutsOpen(false);
    model.list().setSimpleSettingsOpen(false);
}

} // namespace brx
