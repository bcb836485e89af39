// The notch card's frame as drawn: it holds the top row and the content at
// the content's own height, and the content comes down from the top edge by
// its whole height as the card opens, and goes back up as it settles (with
// reduced motion it only fades).

#include "capture/NotchShapeItem.h"
#include "platform/DesktopAppearance.h"

#include "tests/support/EdgeTravel.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/ScopedAppearance.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace brx::windows::notch_card_frame_test {
namespace {

// A frame at a camera notch 32 high, with 60 points of content.
const char* kFrame = R"(import QtQuick
import Brenvix
Window {
    width: 420; height: 300; visible: true
    property alias frame: notchFrame
    property Item card: cardItem
    property Item content: shownContent
    NotchCardFrame {
        id: cardItem
        frame: NotchFrame { id: notchFrame; drawn: false; notchHeight: 32 }
        Rectangle { id: shownContent; width: 340; height: 60; color: "white" }
    }
})";

TEST(NotchCardFrame, TheFrameIsTheTopRowAndTheContentAtItsOwnHeight) {
    const test::ScopedAppearance usual(AppearanceSettings{});
    test::QmlWindow w(kFrame);
    ASSERT_TRUE(w.window) << w.error;
    QObject* frame = w.window->property("frame").value<QObject*>();
    QQuickItem* card = w.item("card");
    ASSERT_TRUE(frame && card);
    QQuickItem* content = w.item("content");
    ASSERT_TRUE(content);
    // (arrived, settled, the frame's height, whether the content takes
    // clicks and keys: not while it fades out as the card settles)
    struct Case {
        bool arrived, settled;
        double height;
        bool takesInput;
    };
    for (const Case& c :
         {Case{false, false, 32, false}, Case{true, false, 32 + 60, true}, Case{true, true, 32, false}}) {
        frame->setProperty("arrived", c.arrived);
        frame->setProperty("settled", c.settled);
        EXPECT_EQ(card->implicitHeight(), c.height) << c.arrived << c.settled;
        EXPECT_EQ(content->isEnabled(), c.takesInput) << c.arrived << c.settled;
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

TEST(NotchCardFrame, TheContentMovesFromTheTopEdgeByItsHeightOrOnlyFadesUnderReducedMotion) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "motion");
        const test::ScopedAppearance appearance(AppearanceSettings{.reduceMotion = reduced});
        test::QmlWindow w(kFrame);
        ASSERT_TRUE(w.window) << w.error;
        QObject* frame = w.window->property("frame").value<QObject*>();
        QQuickItem* content = w.item("content");
        ASSERT_TRUE(frame && content);
        // The frame moves once its first frame is drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.item("card")->property("live").toBool(); }));

        const test::Travel opening =
            test::travelOf(content, [&] { frame->setProperty("arrived", true); }, test::Rest::after);
        const test::Travel settling =
            test::travelOf(content, [&] { frame->setProperty("settled", true); }, test::Rest::before);
        if (reduced) {
            EXPECT_LT(opening.farthest.y(), 1);
            EXPECT_LT(settling.farthest.y(), 1);
        } else {
            EXPECT_GE(opening.farthest.y(), test::kSeenShare * 60);
            EXPECT_GE(settling.farthest.y(), test::kSeenShare * 60);
        }
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace brx::windows::notch_card_frame_test
