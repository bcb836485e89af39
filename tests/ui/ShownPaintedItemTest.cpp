#include "ui/GlassSea.h"
#include "ui/GlassSurface.h"
#include "ui/ShownPaintedItem.h"
#include "ui/SkyLife.h"

#include "tests/support/QmlWindow.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace shown_painted_item_test {
using namespace brx;

// A painted item behind a hidden page keeps still until the page opens:
// what changes meanwhile is painted once, when it shows, and showing again
// what did not change paints nothing.
TEST(ShownPaintedItem, PaintsOnlyWhileShownAndCatchesUpWhenShown) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 200; height: 200; visible: true
    color: "black"
    property Item page: page
    property Item halo: halo
    Item {
        id: page
        anchors.fill: parent
        visible: false
        SunHalo { id: halo; x: 40; y: 40; width: 120; height: 120; glow: "white" }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    auto* halo = qobject_cast<ShownPaintedItem*>(w.item("halo"));
    ASSERT_TRUE(halo);
    QQuickItem* page = w.item("page");
    const auto centre = [&] { return w.window->grabWindow().pixelColor(100, 100); };

    EXPECT_EQ(centre(), QColor(Qt::black));
    halo->setProperty("glow", QColor(Qt::red)); // a change while hidden
    EXPECT_EQ(centre(), QColor(Qt::black));
    EXPECT_EQ(halo->paintings(), 0);

    page->setVisible(true);
    const QColor shown = centre();
    EXPECT_EQ(halo->paintings(), 1);
    EXPECT_GT(shown.red(), 150);
    EXPECT_LT(shown.green(), 40); // the colour set while it was hidden

    page->setVisible(false);
    EXPECT_EQ(centre(), QColor(Qt::black));
    page->setVisible(true);
    EXPECT_EQ(centre(), shown);
    EXPECT_EQ(halo->paintings(), 1);
}

// The shadow is laid as the pieces of its frame, but on screen it falls on
// the pixels of the whole shadow's image, as dark, and on none more.
TEST(GlassShadow, TheFrameOnScreenIsTheWholeShadow) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 560; height: 420; visible: true
    color: "white"
    GlassShadow {
        x: 20; y: 30; width: 520; height: 360
        cornerRadius: 22; shadowOpacity: 0.18; shadowRadius: 24; shadowY: 12
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    const QImage screen = w.window->grabWindow();
    ASSERT_EQ(screen.devicePixelRatio(), 1);
    const double reach = glassShadowReach(24, 12);
    const QImage whole = GlassShadow::renderWhole(QSizeF(520 - 2 * reach, 360 - 2 * reach), 22, 0.18, 24, 12, reach);
    ASSERT_EQ(whole.size(), QSize(520, 360));
    int worst = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint in(x - 20, y - 30);
            const int alpha = whole.rect().contains(in) ? qAlpha(whole.pixel(in)) : 0;
            // The shadow is black: white under it keeps 1 - alpha.
            worst = std::max(worst, std::abs(screen.pixelColor(x, y).red() - (255 - alpha)));
        }
    }
    EXPECT_LE(worst, 2);

    // Pieces that do not overlap, and for a window's shadow far less than
    // its whole rectangle.
    const GlassShadowPieces drawn = GlassShadow::pieces(QSizeF(1200, 800), 22, 0.18, 24, 12, reach);
    double area = 0;
    for (std::size_t i = 0; i < drawn.pieces.size(); ++i) {
        area += drawn.pieces[i].target.width() * drawn.pieces[i].target.height();
        for (std::size_t j = i + 1; j < drawn.pieces.size(); ++j)
            EXPECT_FALSE(drawn.pieces[i].target.intersects(drawn.pieces[j].target)) << i << " " << j;
    }
    EXPECT_LT(area, 0.3 * drawn.size.width() * drawn.size.height());
}

// What the sky's life draws over its stars is laid in a picture only as high
// as it reaches: no frame of any kind, at any moment of its showing, draws
// there below it.
TEST(SkyLife, NoFrameDrawsBelowItsDrawnHeight) {
    struct Case {
        const char* name;
        DayPhase phase;
        bool dark, birds, shootingStar;
        double most; // of the sky's height, at most
    };
    const Case cases[] = {
        {"day", DayPhase::day, false, false, false, 0.2},
        {"day with birds", DayPhase::day, false, true, false, 0.2},
        {"dusk, dark, birds", DayPhase::dusk, true, true, false, 0.2},
        {"dawn with birds", DayPhase::dawn, false, true, false, 0.2},
        {"night, a shooting star", DayPhase::night, false, false, true, 0.4},
        {"night, stars alone", DayPhase::night, false, false, false, 0},
    };
    const QSizeF sky(620, 386);
    for (const Case& c : cases) {
        for (double age = 0; age <= 12; age += 0.25) {
            SkyLifeFrame frame;
            frame.size = sky;
            frame.date = Timestamp{800000000 + 97 * age};
            frame.age = age;
            frame.phase = c.phase;
            frame.dark = c.dark;
            frame.birds = c.birds;
            frame.shootingStar = c.shootingStar;
            frame.timeZone = QTimeZone::utc();
            const int drawnHeight = int(std::ceil(skyLifeDrawnHeight(frame)));
            EXPECT_LE(drawnHeight, c.most * sky.height()) << c.name;
            QImage image(sky.toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                paintSkyLifeOverStars(p, frame);
            }
            int lowest = -1;
            for (int y = image.height() - 1; y >= 0 && lowest < 0; --y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                if (std::any_of(line, line + image.width(), [](QRgb px) { return qAlpha(px) != 0; }))
                    lowest = y;
            }
            EXPECT_LT(lowest, drawnHeight) << c.name << " at " << age;
        }
    }

    // The item's picture follows: by day only the clouds' band.
    SkyLife life;
    life.setSize(sky);
    EXPECT_EQ(life.picture().width(), sky.width());
    EXPECT_LE(life.picture().height(), 0.2 * sky.height());
    EXPECT_GT(life.picture().height(), 0);
}

// A night of stars alone is laid without a picture of the sky's size: on
// screen its stars are what one painted over the whole sky.
TEST(SkyLife, ANightsStarsOnScreenAreThoseOfOnePictureOfTheSky) {
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 400; height: 240; visible: true
    color: "black"
    property Item life: life
    SkyLife {
        id: life
        anchors.fill: parent
        phase: 3; reduceMotion: true
        Component.onCompleted: showFrameAt(1.85)
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    auto* life = qobject_cast<SkyLife*>(w.item("life"));
    ASSERT_TRUE(life);
    const QImage screen = w.window->grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.devicePixelRatio(), 1);
    EXPECT_EQ(life->picture().height(), 0);

    QImage sky(screen.size(), QImage::Format_RGB32);
    sky.fill(Qt::black);
    {
        QPainter p(&sky);
        paintSkyLife(p, life->frameNow(life->size()));
    }
    int lit = 0, worst = 0;
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x) {
            lit += qRed(sky.pixel(x, y)) > 0;
            worst = std::max(worst, std::abs(qRed(screen.pixel(x, y)) - qRed(sky.pixel(x, y))));
        }
    EXPECT_GT(lit, 34);
    EXPECT_LE(worst, 2);
}

// The sea is laid in a picture from the top of its water: no frame, at any
// height and moment, draws above it, and the sky over the water is left out.
TEST(GlassSea, NoFrameDrawsAboveItsDrawnTop) {
    const QSizeF sea(600, 708);
    // The lowest row drawn from the top, of a frame painted over the whole sea.
    const auto firstDrawnRow = [&](const SeaFrame& frame) {
        QImage image(sea.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            paintGlassSea(p, sea, frame);
        }
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(line, line + image.width(), [](QRgb px) { return qAlpha(px) != 0; }))
                return y;
        }
        return image.height();
    };
    for (double vesk : {0.0, 0.3, 1.0}) {
        for (double time = 0; time < 20; time += 0.7) {
            SeaFrame frame;
            frame.shownVesk = vesk;
            frame.time = time;
            frame.lightAt = 0.4;
            EXPECT_GE(firstDrawnRow(frame), int(std::floor(glassSeaDrawnTop(sea.height(), vesk)))) << vesk << " " << time;
        }
    }

    // The item's picture: from the water of the height it shows, as wide as
    // the sea and down to its bottom; at rest, the sky's seven tenths out.
    GlassSea item;
    item.setSize(sea);
    item.setVesk(0.3);
    const double top = item.picture().y();
    EXPECT_LE(top, glassSeaDrawnTop(sea.height(), 0.3));
    EXPECT_GT(top, 0.3 * sea.height());
    EXPECT_EQ(item.picture().y() + item.picture().height(), sea.height());
    EXPECT_EQ(item.picture().width(), sea.width());
}

} // namespace shown_painted_item_test
