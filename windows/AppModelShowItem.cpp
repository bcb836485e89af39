#include "model/AppModel.h"

namespace brx {

// Still missing: the simple look's item view, which opens the item in place;
// until it exists the item becomes the shown one.
void AppModel::showItemFromSimpleLook(const QString& id) {
    if (productHome() != ProductHome::today) setProductHome(ProductHome::today);
    closeAllOverlays();
    setShownLoopID(id);
}

} // namespace brx
