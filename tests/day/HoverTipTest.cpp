// A row's tooltip is made the first time it is to show, over the item it
// stands in, with its words and delay; it is kept once made, following its
// need after.
#include "tests/support/QmlWindow.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::hover_tip_test {
namespace {

TEST(HoverTip, IsMadeAtItsFirstNeedOverItsItemAndKept) {
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 300; height: 200; visible: true
    property bool hovered: false
    property string help: "Pricing review with Ana"
    property alias line: line
    Text {
        id: line
        x: 40; y: 120; width: 200
        text: "Pricing review"
        HoverTip { needed: win.hovered && win.help !== ""; text: win.help; delay: 0 }
    }
})");
    ASSERT_TRUE(w.window) << w.error;
    const auto tips = [&] {
        QList<QObject*> found;
        for (QObject* o : w.window->findChildren<QObject*>())
            if (o->inherits("QQuickToolTip"))
                found << o;
        return found;
    };
    EXPECT_TRUE(tips().isEmpty()) << "made before it was to show";

    w.window->setProperty("hovered", true);
    ASSERT_EQ(tips().size(), 1);
    QObject* tip = tips().front();
    EXPECT_EQ(qvariant_cast<QQuickItem*>(tip->property("parent")), w.item("line"));
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Pricing review with Ana"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));

    // The pointer leaves and returns: the same tip, shown again.
    w.window->setProperty("hovered", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }, 3000));
    w.window->setProperty("help", QStringLiteral("Pricing review with Ben"));
    w.window->setProperty("hovered", true);
    ASSERT_EQ(tips().size(), 1);
    EXPECT_EQ(tips().front(), tip);
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Pricing review with Ben"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, 3000));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::hover_tip_test
