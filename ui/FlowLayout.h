#pragma once

// A layout that sets its children left to right and wraps them onto new rows
// when the width runs out, like words in a paragraph. Rows are left-aligned,
// items in a row share the row's top edge, and one gap serves between
// neighbours and between rows. An item wider than the layout gets a row of
// its own and keeps its full width.
//   FlowLayout { spacing: 6; Chip { text: "a" } Chip { text: "b" } }

#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <limits>
#include <vector>

namespace brx {

struct FlowRow {
    // Positions of the items in this row, in order.
    std::vector<int> indices;
    // The row's width, gaps included.
    double width = 0;
    // The tallest item of the row.
    double height = 0;
    friend bool operator==(const FlowRow&, const FlowRow&) = default;
};

// Breaks items of these sizes into rows no wider than `maxWidth` (an item is
// never moved off an empty row). No items give no rows.
std::vector<FlowRow> flowRows(const std::vector<QSizeF>& sizes, double maxWidth, double spacing);

// The size the rows take: the widest row, and the rows' heights with the
// gaps between them; 0 by 0 for no rows.
QSizeF flowSize(const std::vector<FlowRow>& rows, double spacing);

// Top-left corners of the items (by index) when the rows are placed from
// the origin.
std::vector<QPointF> flowPositions(const std::vector<QSizeF>& sizes, const std::vector<FlowRow>& rows,
                                   double spacing);

class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

  public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);

    // Breaks the visible children into rows and places them now (the
    // window's polish pass does so before each frame).
    void layOut();

  signals:
    void spacingChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

  private:
    void watch(QQuickItem* child);
    std::vector<QQuickItem*> visibleChildren() const;

    qreal spacing_ = 8;
};

} // namespace brx
