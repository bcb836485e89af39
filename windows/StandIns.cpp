// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "windows/ShowItem.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "windows/Overlays.h"

namespace brx {

// Still missing: the simple look's item view, which opens the item in place;
// until it exists the item becomes the shown one.
void windows::showItemFromSimpleLook(AppModel& model, const QString& id) {
    if (model.list().productHome() != ProductHome::today) model.list().setProductHome(ProductHome::today);
    windows::closeAllOverlays(model);
    model.list().setShownLoopID(id);
}

} // namespace brx
