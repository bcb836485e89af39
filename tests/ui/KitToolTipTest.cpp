// The kit's tooltip: shown while the pointer rests on its control, closed by
// a press or a key anywhere and by a change of its text (a page moving on
// under the pointer), back only once the pointer leaves and returns, and
// gone with its control.
#include "tests/support/QmlWindow.h"
#include "ui/Appearance.h"
#include "ui/ToolTipDismissal.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(ToolTipDismissal, PressesKeysAndAChangedTextCloseTheTip) {
    const QPointF at(5, 5);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    const QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, {}, {});
    const QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, {}, {});
    const QWheelEvent wheel(at, at, {}, {0, 120}, {}, {}, Qt::NoScrollPhase, false);
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, {}, QStringLiteral("a"));
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {});
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    const QKeyEvent letGo(QEvent::KeyRelease, Qt::Key_A, {});
    const struct {
        const char* what;
        const QEvent& event;
        bool closes;
    } cases[] = {
        {"a press", press, true},       {"a turn of the wheel", wheel, true}, {"a letter", letter, true},
        {"Return", enter, true},        {"a release", release, false},       {"a move", move, false},
        {"Shift alone", shift, false},  {"a key let go", letGo, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(closesToolTips(c.event), c.closes) << c.what;

    ToolTipDismissal tip;
    QSignalSpy dismissed(&tip, &ToolTipDismissal::dismiss);
    tip.setText(QStringLiteral("Start the short setup (Return)"));
    EXPECT_EQ(dismissed.count(), 0) << "a first text is no change of meaning";
    tip.setText(QStringLiteral("Start the short setup (Return)"));
    EXPECT_EQ(dismissed.count(), 0);
    tip.setText(QStringLiteral("Go to the next page (Return)"));
    EXPECT_EQ(dismissed.count(), 1);
}

// A control as the kit makes them, with the tooltip opening at once so that
// nothing waits: `control` and `tip` (the tooltip while one is made).
struct ToolTipWindow {
    test::QmlWindow w{R"qml(import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import Brenvix
Window {
    id: window
    width: 300; height: 200; visible: true
    property string help: "Start the short setup (Return)"
    property bool made: true
    property bool shown: true
    property Item control: loader.item
    property var tip: loader.item ? loader.item.tipItem : null
    Loader {
        id: loader
        active: window.made
        sourceComponent: T.AbstractButton {
            id: button
            readonly property var tipItem: kitTip.item
            x: 20; y: 80; width: 120; height: 30
            visible: window.shown
            hoverEnabled: true
            KitToolTip {
                id: kitTip
                text: window.help
                shown: button.hovered
                delay: 0
            }
        }
    }
})qml"};

    ToolTipWindow() { Appearance::shared().setSource(std::make_unique<FixedAppearance>()); }
    QPoint on() const {
        QQuickItem* c = w.item("control");
        return c->mapToScene({c->width() / 2, c->height() / 2}).toPoint();
    }
    QObject* tip() const { return w.window->property("tip").value<QObject*>(); }
    bool showing() const { return tip() && tip()->property("visible").toBool(); }
    // The pointer comes onto the control from outside it.
    void hover() const {
        QTest::mouseMove(w.window, {280, 10});
        QTest::mouseMove(w.window, on());
        settle();
    }
    void settle() const {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

TEST(KitToolTip, APressClosesItUntilThePointerComesBack) {
    ToolTipWindow t;
    ASSERT_TRUE(t.w.window) << t.w.error;
    t.hover();
    ASSERT_TRUE(t.showing());
    EXPECT_EQ(t.tip()->property("text").toString(), u"Start the short setup (Return)");

    QTest::mouseClick(t.w.window, Qt::LeftButton, {}, t.on());
    t.settle();
    EXPECT_FALSE(t.showing()) << "the press closes it";
    QTest::mouseMove(t.w.window, t.on() + QPoint(3, 0));
    t.settle();
    EXPECT_FALSE(t.showing()) << "moving on the control brings nothing back";

    t.hover();
    EXPECT_TRUE(t.showing()) << "the pointer came back";

    QTest::keyClick(t.w.window, Qt::Key_Return);
    t.settle();
    EXPECT_FALSE(t.showing()) << "a key closes it too";
    EXPECT_TRUE(t.w.warnings.isEmpty()) << t.w.warnings.join(u'\n').toStdString();
}

// The welcome window's bar button stands for the next page while the
// pointer rests on it: the first page's help must not stay over it.
TEST(KitToolTip, ANewHelpUnderThePointerClosesIt) {
    ToolTipWindow t;
    ASSERT_TRUE(t.w.window) << t.w.error;
    t.hover();
    ASSERT_TRUE(t.showing());
    t.w.window->setProperty("help", QStringLiteral("Go to the next page (Return)"));
    t.settle();
    EXPECT_FALSE(t.showing());
    EXPECT_NE(t.tip()->property("text").toString(), u"Start the short setup (Return)");
}

TEST(KitToolTip, GoesWithItsControl) {
    ToolTipWindow t;
    ASSERT_TRUE(t.w.window) << t.w.error;
    t.hover();
    ASSERT_TRUE(t.showing());
    t.w.window->setProperty("shown", false);
    t.settle();
    EXPECT_FALSE(t.showing()) << "a hidden control shows no tooltip";

    t.w.window->setProperty("shown", true);
    t.hover();
    ASSERT_TRUE(t.showing());
    t.w.window->setProperty("made", false);
    t.settle();
    int shown = 0;
    for (QQuickItem* item : t.w.window->contentItem()->findChildren<QQuickItem*>())
        shown += item->inherits("QQuickPopupItem") && item->isVisible();
    EXPECT_EQ(shown, 0) << "nothing of it stays once the control is gone";
}

// A tooltip attached the Qt way (one instance shared by the window's views)
// closes on a press or a key too, and stays closed while the pointer rests.
TEST(KitToolTip, TheSharedAttachedOneClosesOnAPressOrAKey) {
    closeToolTipsOnInput();
    test::QmlWindow w(R"qml(import QtQuick
import QtQuick.Window
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
Window {
    width: 300; height: 200; visible: true
    property Item control: button
    T.AbstractButton {
        id: button
        x: 20; y: 80; width: 120; height: 30
        hoverEnabled: true
        C.ToolTip.visible: hovered
        C.ToolTip.text: "Open the meeting's video call"
        C.ToolTip.delay: 0
    }
})qml");
    ASSERT_TRUE(w.window) << w.error;
    QQuickItem* button = w.item("control");
    const QPoint on = button->mapToScene({button->width() / 2, button->height() / 2}).toPoint();
    const auto shared = [&]() -> QObject* {
        for (QObject* child : w.engine.findChildren<QObject*>(Qt::FindDirectChildrenOnly))
            if (child->inherits("QQuickToolTip"))
                return child;
        return nullptr;
    };
    const auto showing = [&] { return shared() && shared()->property("visible").toBool(); };
    const auto hover = [&] {
        QTest::mouseMove(w.window, {280, 10});
        QTest::mouseMove(w.window, on);
        QCoreApplication::processEvents();
    };
    hover();
    ASSERT_TRUE(showing());
    QTest::mouseClick(w.window, Qt::LeftButton, {}, on);
    QCoreApplication::processEvents();
    EXPECT_FALSE(showing()) << "the press closes it";
    hover();
    ASSERT_TRUE(showing());
    QTest::keyClick(w.window, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(showing()) << "a key closes it";
}

// Every button of the kit shows its help through the kit's tooltip, as plain
// text (a name from mail is never read as markup); an off one too, as that
// help says why it is off.
TEST(KitToolTip, TheKitsButtonsShowTheirHelpThroughIt) {
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
    test::QmlWindow w(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    width: 400; height: 120; visible: true
    property var buttons: [primary, quiet, icon, off]
    PrimaryButton { id: primary; x: 10; y: 10; text: "Send"; help: "Reply to <b>Ana</b>"; tint: Paper.sea }
    QuietButton { id: quiet; x: 120; y: 10; text: "Later"; help: "Reply to <b>Ana</b>" }
    IconButton { id: icon; x: 220; y: 10; symbol: "xmark"; help: "Reply to <b>Ana</b>" }
    SoftButton { id: off; x: 10; y: 60; text: "Set up"; help: "Reply to <b>Ana</b>"; enabled: false }
})");
    ASSERT_TRUE(w.window) << w.error;
    for (const QVariant& each : w.window->property("buttons").toList()) {
        auto* button = each.value<QQuickItem*>();
        ASSERT_TRUE(button);
        QTest::mouseMove(w.window, button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
        QCoreApplication::processEvents();
        QObject* tip = nullptr;
        for (QObject* child : button->findChildren<QObject*>())
            if (child->inherits("QQuickToolTip"))
                tip = child;
        ASSERT_TRUE(tip) << button->metaObject()->className();
        EXPECT_EQ(tip->property("text").toString(), u"Reply to <b>Ana</b>");
        auto* label = tip->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("textFormat").toInt(), int(Qt::PlainText));
    }
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx
