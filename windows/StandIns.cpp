// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "model/AppModel.h"
#include "model/ListState.h"
#include "windows/Overlays.h"

namespace brx {

// Still missing: the simple look's item view, which opens the item in place;
// until it exists the item becomes the shown one.
void AppModel::showItemFromSimpleLook(const QString& id) {
    if (list().productHome() != ProductHome::today) list().setProductHome(ProductHome::today);
    windows::closeAllOverlays(*this);
    list().setShownLoopID(id);
}

} // namespace brx
