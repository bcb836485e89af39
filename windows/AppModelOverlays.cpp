#include "model/AppModel.h"

namespace brx {

void AppModel::closeAllOverlays() {
    setHistoryOpen(false);
    setPaletteOpen(false);
    setPeopleOpen(false);
    setPersonOpen(std::nullopt);
    setShortcutsOpen(false);
    setSimpleSettingsOpen(false);
}

} // namespace brx
