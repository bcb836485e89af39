// The done-for-today sheet on a real X server, where the scene graph draws
// with shaders: it is frosted glass, what lies behind it blurred under its
// ink, so its colour follows the backdrop; given nothing to frost it keeps
// the flat fill. BRENVIX_GLASS_PICTURE names a file to save the frosted
// sheet's picture to, for looking at it.

#include "day/DoneForTodayView.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"

#include <QColor>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace brx {
namespace {

// Stripes of `a` and `b` behind the host, the sheet over them.
const char* const kSheetOverStripes = R"(import QtQuick
import Brenvix
Window {
    id: win
    required property var view
    required property color a
    required property color b
    required property bool frost
    width: 620; height: 700; visible: true
    Item {
        id: backdrop
        anchors.fill: parent
        Row {
            anchors.fill: parent
            Repeater {
                model: 31
                Rectangle { width: 20; height: backdrop.height; color: index % 2 ? win.b : win.a }
            }
        }
    }
    DoneForTodayHost {
        anchors.fill: parent
        view: win.view
        backdrops: win.frost ? [backdrop] : []
    }
})";

struct Shot {
    QImage image;
    QRect sheet;
};

Shot shoot(day::DoneForTodayView& view, const QColor& a, const QColor& b, bool frost) {
    test::QmlWindow shown(kSheetOverStripes, {{QStringLiteral("view"), QVariant::fromValue(&view)},
                                              {QStringLiteral("a"), a},
                                              {QStringLiteral("b"), b},
                                              {QStringLiteral("frost"), frost}});
    if (!shown.window) {
        ADD_FAILURE() << shown.error;
        return {};
    }
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    QQuickItem* sheet = shown.named("doneForTodaySheet");
    if (!sheet) {
        ADD_FAILURE() << "no sheet";
        return {};
    }
    // The spring brings the sheet to rest within a second.
    const double top = view.layout().value(QStringLiteral("sheetTop")).toDouble();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->opacity() == 1 && std::abs(sheet->y() - top) < 0.5; }, 3000));
    QTest::qWait(100);
    QQuickItem* glass = shown.named("doneForTodayGlass");
    EXPECT_TRUE(glass);
    if (glass) {
        EXPECT_EQ(glass->property("active").toBool(), frost);
    }
    const QPointF at = sheet->mapToScene(QPointF(0, 0));
    return {shown.window->grabWindow(),
            QRect(int(at.x()), int(at.y()), int(sheet->width()), int(sheet->height()))};
}

// The mean colour of the sheet's summary gap: a band under its title with
// no words, across the whole sheet.
QColor meanIn(const Shot& shot) {
    const QRect band(shot.sheet.x() + 30, shot.sheet.y() + 4, shot.sheet.width() - 60, 14);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = shot.image.pixelColor(x, y);
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
            ++n;
        }
    return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

// How much the band's colour changes from one pixel to the next: stripes
// seen through glass are blurred smooth.
double roughness(const Shot& shot) {
    const int y = shot.sheet.y() + 10;
    double sum = 0;
    for (int x = shot.sheet.x() + 30; x < shot.sheet.right() - 30; ++x)
        sum += std::abs(qGray(shot.image.pixel(x + 1, y)) - qGray(shot.image.pixel(x, y)));
    return sum;
}

TEST(DoneForTodayGlassX11, TheSheetIsFrostedGlassOverWhatLiesBehind) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    coreState(model).setLoops({test::rankedReply(QStringLiteral("gmail:1"), 0.9)});
    dayState(model).setDoneForTodayShown(true);
    day::DoneForTodayView view(model);
    {
        const test::QmlWindow probe("import QtQuick\nWindow { width: 10; height: 10; visible: true }");
        ASSERT_TRUE(probe.window) << probe.error;
        if (probe.window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            GTEST_SKIP() << "this display draws without shaders: the sheet takes its flat fill";
    }
    const Shot red = shoot(view, QColor(230, 40, 40), QColor(250, 120, 60), true);
    const Shot blue = shoot(view, QColor(40, 70, 230), QColor(60, 160, 250), true);
    ASSERT_FALSE(red.image.isNull());
    ASSERT_FALSE(blue.image.isNull());
    if (const QString path = qEnvironmentVariable("BRENVIX_GLASS_PICTURE"); !path.isEmpty())
        red.image.save(path);
    const QColor throughRed = meanIn(red), throughBlue = meanIn(blue);
    // The backdrop shows through the ink...
    EXPECT_GT(throughRed.red() - throughBlue.red(), 8);
    EXPECT_GT(throughBlue.blue() - throughRed.blue(), 8);
    // ...blurred: its stripes do not.
    const Shot flat = shoot(view, QColor(230, 40, 40), QColor(250, 120, 60), false);
    EXPECT_LT(roughness(red), 80) << "the stripes show through sharp";
    // Nothing to frost: the flat fill, whatever lies behind.
    const QColor fill = meanIn(flat);
    EXPECT_LT(std::abs(fill.red() - view.sheetFill().red()), 20);
}

} // namespace
} // namespace brx
