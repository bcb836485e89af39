// The close animation into the tray icon: a picture of the window flies to
// the icon's place and goes, then the follow-up runs; without the place (no
// tray, or one that does not tell it), or under reduced motion, the
// follow-up runs at once and nothing is drawn, as for a window no picture
// can be made of.
#include "ui/ShowMainWindow.h"

#include "platform/DesktopAppearance.h"
#include "ui/Appearance.h"
#include "tests/support/Async.h"
#include "tests/support/QmlWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRasterWindow>
#include <gtest/gtest.h>

namespace brx {
namespace {

const char* const kWindowQml = R"(import QtQuick
Window { x: 100; y: 200; width: 400; height: 300; visible: true; color: "steelblue" })";

// The flying picture's window, while it flies.
QWindow* flyingPicture() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("flyIntoTrayIcon"))
            return window;
    return nullptr;
}

struct FlyIntoTrayIcon : ::testing::Test {
    void TearDown() override {
        setTrayIconPlaceSource({});
        Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    }
};

TEST_F(FlyIntoTrayIcon, WithoutTheIconsPlaceOrUnderReducedMotionTheFollowUpRunsAtOnce) {
    struct Case {
        const char* name;
        std::function<std::optional<QRect>()> place;
        bool reduceMotion;
    };
    const Case cases[] = {
        {"no tray", {}, false},
        {"a tray that doesn't tell its icon's place", [] { return std::optional<QRect>(QRect()); }, false},
        {"no icon in the tray", [] { return std::optional<QRect>(); }, false},
        {"reduced motion", [] { return std::optional<QRect>(QRect(1800, 0, 22, 22)); }, true},
    };
    test::QmlWindow w(kWindowQml);
    ASSERT_TRUE(w.window) << w.error;
    for (const Case& c : cases) {
        setTrayIconPlaceSource(c.place);
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = c.reduceMotion}));
        int ran = 0;
        flyIntoMenuBarIcon(w.window, [&] { ++ran; });
        EXPECT_EQ(ran, 1) << c.name;
        EXPECT_FALSE(flyingPicture()) << c.name;
    }
    // No window at all: the follow-up still runs.
    setTrayIconPlaceSource([] { return std::optional<QRect>(QRect(1800, 0, 22, 22)); });
    int ran = 0;
    flyIntoMenuBarIcon(nullptr, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    // A window no picture can be made of (not a Qt Quick one): no flight.
    QRasterWindow plain;
    plain.resize(400, 300);
    plain.show();
    flyIntoMenuBarIcon(&plain, [&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(flyingPicture());
}

TEST_F(FlyIntoTrayIcon, ThePictureShrinksIntoTheIconThenTheFollowUpRuns) {
    test::QmlWindow w(kWindowQml);
    ASSERT_TRUE(w.window) << w.error;
    const QRect icon(1800, 4, 22, 22);
    setTrayIconPlaceSource([icon] { return std::optional<QRect>(icon); });
    EXPECT_EQ(trayIconPlace(), icon);

    int ran = 0;
    QPointer<QWindow> flying;
    // Where the picture was, and how opaque, as the follow-up runs.
    QRect last;
    qreal lastOpacity = 1;
    flyIntoMenuBarIcon(w.window, [&] {
        ++ran;
        if (flying) {
            last = flying->geometry();
            lastOpacity = flying->opacity();
        }
    });
    EXPECT_EQ(ran, 0) << "it runs once the picture arrived";
    flying = flyingPicture();
    ASSERT_TRUE(flying);
    EXPECT_TRUE(flying->isVisible());
    EXPECT_EQ(flying->geometry().size(), w.window->frameGeometry().size()) << "it starts as the window";
    EXPECT_TRUE(flying->flags().testFlag(Qt::WindowTransparentForInput));

    ASSERT_TRUE(test::spinUntil([&] { return ran == 1; }, 5000));
    // It ended 26 wide, as tall as the window's shape gives, on the icon's
    // middle, faded to a fifth.
    EXPECT_EQ(last.width(), 26);
    EXPECT_NEAR(last.height(), 300 * 26 / 400.0, 1);
    EXPECT_NEAR(last.center().x(), icon.center().x(), 1);
    EXPECT_NEAR(last.center().y(), icon.center().y(), 1);
    EXPECT_NEAR(lastOpacity, 0.2, 0.05);
    EXPECT_TRUE(!flying || !flying->isVisible());
    EXPECT_TRUE(w.window->isVisible()) << "the window itself is left as it is";
    EXPECT_TRUE(test::spinUntil([&] { return !flying; }, 1000)) << "the flying copy was never let go";
}

} // namespace
} // namespace brx
