/*
 * Covers where a pop-up menu is placed, when it creates its entries, and the picture taken of a
 * window's content. Placement is plain arithmetic and needs no window. The entries are tested in a
 * loaded QML window, by opening and closing the menu and reading its properties by name. The
 * picture test uses a plain red window, so size and colour are known beforehand.
 */
#include "ui/PopUpMenus.h"
#include "tests/support/QmlWindow.h"
#include "ui/WindowImage.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(PopUpMenus, TheMenuOpensFourPointsUnderItsButtonWithOneEdgeLinedUp) {
    // Right-aligned and wider than its button: it reaches out to the left.
    EXPECT_EQ(popUpMenuPoint({30, 26}, 200, MenuAlignment::right), QPointF(-170, 30));
    EXPECT_EQ(popUpMenuPoint({30, 26}, 200, MenuAlignment::left), QPointF(0, 30));
    // x is the button's width less the menu's, 240 - 200 = 40, and y is its height plus four, 20 +
    // 4 = 24. The point is relative to the button, so the first case may give 30 - 200 = -170.
    EXPECT_EQ(popUpMenuPoint({240, 20}, 200, MenuAlignment::right), QPointF(40, 24));
}

// A menu holds no entries until it first opens, under its button or where
// it is asked to; then it shows every choice, and follows its choices from
// then on.
TEST(PopUpMenu, MakesItsEntriesAsItFirstOpensThenFollowsItsChoices) {
    for (const bool underButton : {true, false}) {
        SCOPED_TRACE(underButton);
        // The empty transitions take the animation out of opening and closing, so a short wait is
        // enough.
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    width: 400; height: 300; visible: true
    property alias menu: menu
    function openIt(underButton) { if (underButton) menu.openUnder(button, PopUpMenus.Right); else menu.popup(20, 20) }
    Item { id: button; x: 300; y: 10; width: 30; height: 26 }
    PopUpMenu {
        id: menu
        enter: Transition {}
        exit: Transition {}
        choices: [{ header: "This item" }, { title: "Open in Gmail" }, { title: "Copy link" }]
    }
})");
        ASSERT_TRUE(shown.window) << shown.error;
        auto* menu = qvariant_cast<QObject*>(shown.window->property("menu"));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->property("count").toInt(), 0);

        QMetaObject::invokeMethod(shown.window, "openIt", Q_ARG(QVariant, underButton));
        QTest::qWait(20);
        ASSERT_TRUE(menu->property("visible").toBool());
        // The header counts as an entry too. Fatal, because the loop below fetches three entries
        // by index.
        ASSERT_EQ(menu->property("count").toInt(), 3);
        QStringList titles;
        for (int i = 0; i < 3; ++i) {
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
            ASSERT_TRUE(entry);
            titles << entry->property("text").toString();
        }
        EXPECT_EQ(titles, (QStringList{"This item", "Open in Gmail", "Copy link"}));
        if (underButton) { // right edges lined up, in the button's frame
            EXPECT_NEAR(menu->property("x").toReal() + menu->property("width").toReal(), 30, 0.5);
        }

        QMetaObject::invokeMethod(menu, "close");
        // The choices are replaced after closing, and the count has to drop from 3 to 1 without
        // another opening.
        menu->setProperty("choices", QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Archive")}}});
        QTest::qWait(20);
        EXPECT_EQ(menu->property("count").toInt(), 1);
        // A failing binding shows up in QML as a warning and not as an error, so the list has to
        // be checked.
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    }
}

TEST(WindowImage, APictureOfTheContentInPixelsOfTheScaleReportingPoints) {
    // The software renderer needs no graphics device; Qt wants it chosen before the window starts
    // to render.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.setColor(Qt::red);
    window.resize(400, 300);
    const auto image = windowImage(window, 2.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(800, 600));
    EXPECT_EQ(image->deviceIndependentSize(), QSizeF(400, 300));
    // Content drawn at scale 1 would end at pixel 399, 299, so this pixel is red only if the
    // drawing was scaled too.
    EXPECT_EQ(image->pixelColor(400, 300), QColor(Qt::red));
    // Cut to whole pixels toward zero.
    EXPECT_EQ(windowImage(window, 1.5)->size(), QSize(600, 450));
}

} // namespace
} // namespace brx
