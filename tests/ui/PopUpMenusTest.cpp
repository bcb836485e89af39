#include "ui/PopUpMenus.h"
#include "ui/WindowImage.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(PopUpMenus, TheMenuOpensFourPointsUnderItsButtonWithOneEdgeLinedUp) {
    // Right-aligned and wider than its button: it reaches out to the left.
    EXPECT_EQ(popUpMenuPoint({30, 26}, 200, MenuAlignment::right), QPointF(-170, 30));
    EXPECT_EQ(popUpMenuPoint({30, 26}, 200, MenuAlignment::left), QPointF(0, 30));
    EXPECT_EQ(popUpMenuPoint({240, 20}, 200, MenuAlignment::right), QPointF(40, 24));
}

TEST(WindowImage, APictureOfTheContentInPixelsOfTheScaleReportingPoints) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.setColor(Qt::red);
    window.resize(400, 300);
    const auto image = windowImage(window, 2.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(800, 600));
    EXPECT_EQ(image->deviceIndependentSize(), QSizeF(400, 300));
    EXPECT_EQ(image->pixelColor(400, 300), QColor(Qt::red));
    // Cut to whole pixels toward zero.
    EXPECT_EQ(windowImage(window, 1.5)->size(), QSize(600, 450));
}

} // namespace
} // namespace brx
