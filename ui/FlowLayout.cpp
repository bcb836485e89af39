/*
 * Places child items in rows that wrap at the layout's width. Free functions do the arithmetic:
 * sizes are broken into rows, and the rows give the total size and each item's corner. The class
 * decides when this runs: changes to children, spacing or width ask for a polish, and updatePolish
 * then lays out once for all the changes gathered since the last pass.
 */
#include "ui/FlowLayout.h"

#include <algorithm>

namespace brx {

std::vector<FlowRow> flowRows(const std::vector<QSizeF>& sizes, double maxWidth, double spacing) {
    std::vector<FlowRow> rows(1);
    for (int i = 0; i < int(sizes.size()); ++i) {
        const QSizeF size = sizes[std::size_t(i)];
        // With maxWidth 100 and spacing 10, widths 40, 40 and 30 give 40, then 90, then 130, so
        // the third item starts a new row. A sum of exactly 100 still fits.
        if (!rows.back().indices.empty() && rows.back().width + spacing + size.width() > maxWidth)
            rows.emplace_back();
        FlowRow& row = rows.back();
        row.width = row.indices.empty() ? size.width() : row.width + spacing + size.width();
        row.height = std::max(row.height, size.height());
        row.indices.push_back(i);
    }
    // Only the row made at the start can be empty, when there are no items; later rows get an item
    // at once.
    std::erase_if(rows, [](const FlowRow& row) { return row.indices.empty(); });
    return rows;
}

QSizeF flowSize(const std::vector<FlowRow>& rows, double spacing) {
    if (rows.empty())
        return {0, 0};
    double width = 0;
    // The count is unsigned, so without the return above no rows would wrap round to a huge
    // height.
    double height = spacing * double(rows.size() - 1);
    for (const FlowRow& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    return {width, height};
}

std::vector<QPointF> flowPositions(const std::vector<QSizeF>& sizes, const std::vector<FlowRow>& rows,
                                   double spacing) {
    std::vector<QPointF> positions(sizes.size());
    double y = 0;
    for (const FlowRow& row : rows) {
        double x = 0;
        for (const int i : row.indices) {
            positions[std::size_t(i)] = QPointF(x, y);
            x += sizes[std::size_t(i)].width() + spacing;
        }
        y += row.height + spacing;
    }
    return positions;
}

namespace {

// An item's ideal size: what it would take on its own.
QSizeF idealSize(const QQuickItem* item) {
    // The implicit size comes first because layOut overwrites width and height, which would
    // otherwise hide a later change of the ideal size. Each dimension falls back on its own.
    return {item->implicitWidth() > 0 ? item->implicitWidth() : item->width(),
            item->implicitHeight() > 0 ? item->implicitHeight() : item->height()};
}

std::vector<QSizeF> sizesOf(const std::vector<QQuickItem*>& items) {
    std::vector<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const QQuickItem* item : items)
        sizes.push_back(idealSize(item));
    return sizes;
}

} // namespace

FlowLayout::FlowLayout(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
}

void FlowLayout::setSpacing(qreal spacing) {
    if (spacing == spacing_)
        return;
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

// Hidden children take neither room nor a gap. The indices in the rows refer to this filtered
// list, not to childItems().
std::vector<QQuickItem*> FlowLayout::visibleChildren() const {
    std::vector<QQuickItem*> items;
    for (QQuickItem* child : childItems())
        if (child->isVisible())
            items.push_back(child);
    return items;
}

void FlowLayout::watch(QQuickItem* child) {
    for (auto signal : {&QQuickItem::implicitWidthChanged, &QQuickItem::implicitHeightChanged,
                        &QQuickItem::visibleChanged})
        connect(child, signal, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child that has moved elsewhere must no longer ask this layout for a polish.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out because layOut sets the implicit height itself, and the resulting change
    // would only ask for another pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::updatePolish() { layOut(); }

void FlowLayout::layOut() {
    const std::vector<QQuickItem*> items = visibleChildren();
    const std::vector<QSizeF> sizes = sizesOf(items);
    // On its own (no width set by a parent) everything shares one row.
    const std::vector<FlowRow> single = flowRows(sizes, std::numeric_limits<double>::infinity(), spacing_);
    // Taken from the single row, not the wrapped ones, so the width a parent reads here does not
    // depend on the width it gives.
    setImplicitWidth(flowSize(single, spacing_).width());
    const double maxWidth = widthValid() ? width() : std::numeric_limits<double>::infinity();
    const std::vector<FlowRow> rows = flowRows(sizes, maxWidth, spacing_);
    setImplicitHeight(flowSize(rows, spacing_).height());
    const std::vector<QPointF> positions = flowPositions(sizes, rows, spacing_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->setPosition(positions[i]);
        items[i]->setSize(sizes[i]);
    }
}

} // namespace brx
