/*
 * Closes the list state's overlays through their setters; the open person is cleared to no value,
 * not false.
 */
#include "model/AppModel.h"
#include "model/ListState.h"

namespace brx {

void AppModel::closeAllOverlays() {
    list().setHistoryOpen(false);
    list().setPaletteOpen(false);
    list().setPeopleOpen(false);
    list().setPersonOpen(std::nullopt);
    list().setShortcutsOpen(false);
    list().setSimpleSettingsOpen(false);
}

} // namespace brx
