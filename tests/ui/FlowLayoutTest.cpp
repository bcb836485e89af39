/*
 * Checks the wrapping first as plain arithmetic on sizes, then through the QML item. flowRows
 * groups item indices into rows, and flowSize and flowPositions build on those rows, so the same
 * spacing has to be passed to each. The last test lays out real children and reads back their
 * positions and the implicit size.
 */
#include "ui/FlowLayout.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace brx {
namespace {

std::vector<std::vector<int>> indicesOf(const std::vector<FlowRow>& rows) {
    std::vector<std::vector<int>> out;
    for (const FlowRow& row : rows)
        out.push_back(row.indices);
    return out;
}

TEST(FlowRows, WrapsWhenTheNextItemWouldPassTheWidth) {
    const std::vector<QSizeF> three(3, QSizeF(50, 20));
    const auto rows = flowRows(three, 120, 8);
    // Two items take 50 + 8 + 50 = 108; a third would need 166, more than 120. Two rows are then
    // 20 + 8 + 20 = 48 high.
    EXPECT_EQ(indicesOf(rows), (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(flowSize(rows, 8), QSizeF(108, 48));
    // A row exactly as wide as the maximum is allowed.
    EXPECT_EQ(flowRows(three, 166, 8).size(), 1u);
    EXPECT_EQ(flowRows(three, 165.9, 8).size(), 2u);
    // An open width keeps everything on one row.
    EXPECT_EQ(flowRows(three, std::numeric_limits<double>::infinity(), 8).size(), 1u);
    // No items give no rows, and no spacing is counted or subtracted.
    EXPECT_EQ(flowSize(flowRows({}, 120, 8), 8), QSizeF(0, 0));
}

TEST(FlowRows, AWideItemGetsARowOfItsOwnAndRowsTopAlign) {
    const std::vector<QSizeF> sizes{{40, 10}, {300, 30}, {40, 25}, {40, 12}};
    const auto rows = flowRows(sizes, 120, 8);
    // Item 1 is wider than the maximum but is still placed, and its row keeps the full 300. Items
    // 2 and 3 share a row, as 40 + 8 + 40 = 88.
    EXPECT_EQ(indicesOf(rows), (std::vector<std::vector<int>>{{0}, {1}, {2, 3}}));
    EXPECT_EQ(rows[1].width, 300);
    EXPECT_EQ(rows[2].height, 25);
    const auto at = flowPositions(sizes, rows, 8);
    // Each top is the one above plus row height and spacing: 10 + 8 = 18, then 18 + 30 + 8 = 56.
    EXPECT_EQ(at[1], QPointF(0, 18));
    EXPECT_EQ(at[2], QPointF(0, 56));
    EXPECT_EQ(at[3], QPointF(48, 56)); // the next row's top, not centred
}

TEST(FlowLayoutItem, PlacesItsChildrenInRows) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
FlowLayout {
    width: 120; spacing: 8
    Rectangle { implicitWidth: 50; implicitHeight: 20 }
    Rectangle { implicitWidth: 50; implicitHeight: 30 }
    Rectangle { implicitWidth: 50; implicitHeight: 20 }
    Rectangle { implicitWidth: 50; implicitHeight: 20; visible: false }
})",
                      QUrl(QStringLiteral("file:///flow.qml")));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* flow = qobject_cast<QQuickItem*>(made.get());
    // Without a window, polish is run by hand.
    static_cast<FlowLayout*>(flow)->layOut();
    const auto children = flow->childItems();
    EXPECT_EQ(children[1]->position(), QPointF(58, 0));
    // The first row is as high as its tallest child, so the second starts at 30 + 8 = 38 and the
    // whole ends at 38 + 20 = 58.
    EXPECT_EQ(children[2]->position(), QPointF(0, 38));
    EXPECT_EQ(flow->implicitHeight(), 58);
    // Implicit width ignores the set width of 120: 3 × 50 + 2 × 8 = 166. Counting the hidden child
    // would give 224.
    EXPECT_EQ(flow->implicitWidth(), 166); // on its own: one row of the visible three
}

} // namespace
} // namespace brx
