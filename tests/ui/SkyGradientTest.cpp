// The sky's gradient on screen, smoothed as the welcome window's scene
// draws it: its edges on whole pixels still draw the gradient's own colours
// to the last row and column, and nothing of it outside.
#include "tests/support/QmlWindow.h"

#include <QImage>
#include <QQuickItem>
#include <cstdlib>
#include <gtest/gtest.h>

namespace brx {
namespace {

int distance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(SkyGradient, SmoothedItsEdgesKeepTheSkysColoursAndLeaveWhatIsAroundIt) {
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    width: 200; height: 160; visible: true
    color: "#ff00ff"
    SkyColors { id: colors; moment: new Date(2024, 5, 20, 19, 30) }
    SkyGradient { sky: colors; x: 20; y: 10; width: 160; height: 120; antialiasing: true }
})");
    ASSERT_TRUE(w.window) << w.error;
    const QImage screen = w.window->grabWindow();
    ASSERT_EQ(screen.devicePixelRatio(), 1);
    const QColor around(0xff, 0x00, 0xff);
    const QRect sky(20, 10, 160, 120);
    // Along each edge: the edge's pixel, the one next to it inside, and
    // the one outside. The gradient runs down, so a side's pixel is its
    // neighbour's colour; a top or bottom one is a row's step away at most.
    struct Edge {
        const char* name;
        QPoint edge, inside, outside;
        int step;
    };
    for (int along = 0; along < 120; along += 17) {
        const int y = sky.top() + along;
        const int x = sky.left() + along;
        const Edge edges[] = {
            {"left", {sky.left(), y}, {sky.left() + 1, y}, {sky.left() - 1, y}, 2},
            {"right", {sky.right(), y}, {sky.right() - 1, y}, {sky.right() + 1, y}, 2},
            {"top", {x, sky.top()}, {x, sky.top() + 1}, {x, sky.top() - 1}, 16},
            {"bottom", {x, sky.bottom()}, {x, sky.bottom() - 1}, {x, sky.bottom() + 1}, 16},
        };
        for (const Edge& e : edges) {
            EXPECT_LE(distance(screen.pixelColor(e.edge), screen.pixelColor(e.inside)), e.step)
                << e.name << " at " << along;
            EXPECT_EQ(screen.pixelColor(e.outside), around) << e.name << " at " << along;
        }
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx
