#include "windows/ShowItem.h"

#include "data/Focus.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "windows/Overlays.h"

namespace brx {

void windows::showItemFromSimpleLook(AppModel& model, const QString& id) {
    if (listState(model).productHome() != ProductHome::today)
        listState(model).setProductHome(ProductHome::today);
    windows::closeAllOverlays(model);
    // Focusing switches the list to where the item is; it then shows open.
    list::focusLoop(model, id);
    listState(model).setShownLoopID(id);
}

} // namespace brx
