#include "windows/ShowItem.h"

#include "data/Focus.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "windows/Overlays.h"

namespace brx {

void windows::showItemFromSimpleLook(AppModel& model, const QString& id) {
    if (model.list().productHome() != ProductHome::today) model.list().setProductHome(ProductHome::today);
    windows::closeAllOverlays(model);
    // Focusing switches the list to where the item is; it then shows open.
    list::focusLoop(model, id);
    model.list().setShownLoopID(id);
}

} // namespace brx
