#include "ui/CardSurface.h"
#include "ui/SharedPictures.h"
#include "ui/SourceLogos.h"

#include "tests/support/QmlWindow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace shared_pictures_test {
using namespace brx;

// A soft-edged picture that shows any slip of place, scale or smoothing.
void paintMark(QPainter* p) {
    QPainterPath path;
    path.addRoundedRect(QRectF(3.25, 2.5, 40.4, 21.7), 7.3, 7.3);
    p->setPen(QPen(QColor(20, 90, 160, 200), 1.5));
    p->setBrush(QColor(240, 120, 40, 130));
    p->drawPath(path);
    p->drawEllipse(QPointF(30.6, 14.2), 5.1, 4.4);
}

// The picture `painter` lays on a clear image placed by `place`.
QImage laid(const std::function<void(QPainter*)>& place, const std::function<void(QPainter*)>& paint) {
    QImage image(97, 61, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    place(&p);
    paint(&p);
    return image;
}

// A shared picture, laid the first time and every time after, is the very
// pixels the item's own painting lays, however the painter is placed; a
// painter placed otherwise is another picture.
TEST(SharedPictures, LaidAsTheItemsOwnPaintingAndPaintedOncePerPlacing) {
    struct Case {
        const char* name;
        std::function<void(QPainter*)> place;
    };
    const Case cases[] = {
        {"as it is", [](QPainter*) {}},
        {"two pixels a point", [](QPainter* p) { p->scale(2, 2); }},
        {"a point and a half", [](QPainter* p) { p->scale(1.5, 1.5); }},
        {"moved within a pixel", [](QPainter* p) { p->translate(0.4, 0.7); }},
    };
    PictureKey key("test mark");
    key.add(QStringLiteral("case table")).add(QColor(240, 120, 40, 130)).add(46.0);
    const int before = sharedPicturesMade();
    for (const Case& c : cases) {
        const QImage direct = laid(c.place, paintMark);
        const auto shared = [&](QPainter* p) { paintSharedPicture(p, key, paintMark); };
        EXPECT_EQ(laid(c.place, shared), direct) << c.name << ", first";
        EXPECT_EQ(laid(c.place, shared), direct) << c.name << ", again";
    }
    EXPECT_EQ(sharedPicturesMade() - before, int(std::size(cases)));

    // A painter that clips paints directly, as it always did.
    const auto clipped = [](QPainter* p) { p->setClipRect(QRect(0, 0, 30, 20)); };
    const int made = sharedPicturesMade();
    EXPECT_EQ(laid(clipped, [&](QPainter* p) { paintSharedPicture(p, key, paintMark); }), laid(clipped, paintMark));
    EXPECT_EQ(sharedPicturesMade(), made);
}

// Cards of one look and size paint one picture between them, and the same
// logo at the same size and colour another; a card or logo that differs in
// anything it draws paints its own, and each shows what it alone would.
TEST(SharedPictures, ItemsThatDrawTheSameSharePaintingIt) {
    constexpr const char* qml = R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 460; height: 320; visible: true
    color: "#3060a0"
    property bool all: true
    Repeater {
        model: all ? 3 : 1
        CardSurface {
            x: 10; y: 10 + index * 100; width: 203; height: 81
            fill: index == 2 ? "#f0f0f0" : "#d6ffffff"; radii: [14]
            border: "#20000000"; borderWidth: 1
            shadow: "#30000000"; shadowRadius: 6; shadowY: 2
        }
    }
    Repeater {
        model: all ? 4 : 1
        SourceLogoImage {
            x: 240; y: 10 + index * 60; width: 37; height: 37
            asset: index == 3 ? "LogoGitHub" : "LogoGmail"; ink: index == 3
            color: "#1c2430"
        }
    }
})";
    const int before = sharedPicturesMade();
    test::QmlWindow all(qml, {{QStringLiteral("all"), true}});
    ASSERT_TRUE(all.window) << all.error;
    const QImage screen = all.window->grabWindow();
    EXPECT_TRUE(all.warnings.isEmpty()) << all.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sharedPicturesMade() - before, 4); // two cards, two logos

    // The second card and logo look as the first; the white card and the
    // template logo do not.
    const auto part = [&](int x, int y, int w, int h) { return screen.copy(x, y, w, h); };
    EXPECT_EQ(part(0, 0, 230, 100), part(0, 100, 230, 100));
    EXPECT_NE(part(0, 0, 230, 100), part(0, 200, 230, 100));
    EXPECT_EQ(part(240, 10, 37, 37), part(240, 70, 37, 37));
    EXPECT_NE(part(240, 10, 37, 37), part(240, 190, 37, 37));

    // A window of its own finds the pictures painted, and lays them alike.
    const int made = sharedPicturesMade();
    test::QmlWindow one(qml, {{QStringLiteral("all"), false}});
    ASSERT_TRUE(one.window) << one.error;
    const QImage alone = one.window->grabWindow();
    EXPECT_EQ(sharedPicturesMade(), made);
    EXPECT_EQ(alone.copy(0, 0, 230, 100), part(0, 0, 230, 100));
    EXPECT_EQ(alone.copy(240, 10, 37, 37), part(240, 10, 37, 37));
}

} // namespace shared_pictures_test
