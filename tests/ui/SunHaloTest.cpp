/*
 * Paints the sun's halo into a clear square image and reads pixels back to check its fall-off.
 * Opacity is flat across a small core, then drops evenly to nothing at the rim, while the hue
 * stays that of the glow. An invalid colour or an empty rectangle must leave the image clear.
 */
#include "ui/SunHalo.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>

namespace sun_halo_test {
using namespace brx;

constexpr int kSide = 120; // points, as the sky's halo
// Radius of the flat core in points; the fade starts here.
constexpr double kCore = 4;

QImage painted(const QColor& glow) {
    const int side = kSide;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintSunHalo(p, QRectF(0, 0, side, side), glow, kCore);
    return image;
}

TEST(SunHalo, FadesFromTheGlowAtTheCentreToClearAtTheRimInTheGlowsHue) {
    // The glow's own alpha does not count: the halo is 0.85 of it at the
    // core whatever the colour's alpha.
    for (const QColor& glow : {QColor(255, 214, 150), QColor(255, 214, 150, 60), QColor(190, 210, 255)}) {
        const QImage image = painted(glow);
        const std::string name = glow.name(QColor::HexArgb).toStdString();
        const double centre = kSide / 2.0;
        struct Point {
            double fromCentre; // points to the right of the centre
            int alpha;         // of 255, the halo's there
        };
        // Length of the fade: 60 - 4 = 56 points from the core's edge to the rim.
        const double reach = centre - kCore;
        // Full strength is 0.85 * 255, about 217. Halfway through the fade leaves half, 108, and
        // nine tenths of the way leaves a tenth, 22. At 59.5 points about 2 is left, which the
        // tolerance of 4 takes as 0.
        const Point points[] = {{0, 217},
                                {kCore - 1, 217},
                                {kCore + reach / 2, 108},
                                {kCore + reach * 0.9, 22},
                                {centre - 0.5, 0}};
        for (const Point& point : points) {
            const QColor seen = image.pixelColor(int(centre + point.fromCentre), int(centre));
            EXPECT_NEAR(seen.alpha(), point.alpha, 4) << name << " at " << point.fromCentre;
            // The image is premultiplied, so at low alpha the colour channels are rounded too
            // coarsely to compare within 3.
            if (seen.alpha() > 100) {
                EXPECT_NEAR(seen.red(), glow.red(), 3) << name << " at " << point.fromCentre;
                EXPECT_NEAR(seen.green(), glow.green(), 3) << name << " at " << point.fromCentre;
                EXPECT_NEAR(seen.blue(), glow.blue(), 3) << name << " at " << point.fromCentre;
            }
        }
        // A disc: the square's corners stay clear.
        EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0) << name;
        EXPECT_EQ(image.pixelColor(kSide - 3, kSide - 3).alpha(), 0) << name;
    }
}

TEST(SunHalo, PaintsNothingWithoutAGlowOrARoom) {
    // A default QColor is invalid, which stands for no glow.
    EXPECT_EQ(painted(QColor()).pixelColor(kSide / 2, kSide / 2).alpha(), 0);
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintSunHalo(p, QRectF(kSide / 2.0, kSide / 2.0, 0, 40), QColor(255, 214, 150), kCore);
    p.end();
    // This pixel lies halfway down the rectangle's 40 points of height, where a halo would show if
    // zero width were not treated as empty.
    EXPECT_EQ(image.pixelColor(kSide / 2, kSide / 2 + 20).alpha(), 0);
}

} // namespace sun_halo_test
