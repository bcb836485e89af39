/*
 * Holds back repaints of hidden items: a refused paint sets waiting_, and the change back to
 * visible clears it and asks for one update.
 */
#include "ui/ShownPaintedItem.h"

namespace brx {

bool ShownPainting::paintsNow(const QQuickItem& item) {
    if (item.isVisible())
        return true;
    waiting_ = true;
    return false;
}

void ShownPainting::visibilityChanged(QQuickItem& item) {
    if (!waiting_ || !item.isVisible())
        return;
    waiting_ = false;
    if (item.flags().testFlag(QQuickItem::ItemHasContents))
        item.update();
}

ShownPaintedItem::ShownPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QSGNode* ShownPaintedItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) {
    // The old node goes back untouched, so the last picture stays and the count grows only when
    // the base class is asked to paint.
    if (!shown_.paintsNow(*this))
        return node;
    paintings_.fetch_add(1, std::memory_order_relaxed);
    return QQuickPaintedItem::updatePaintNode(node, data);
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged)
        shown_.visibilityChanged(*this);
}

} // namespace brx
