// What a window does not show at first is made when it is first needed, and
// kept: until then there is no item; one needed later still plays its entry
// animation, one needed from the start stands shown at once.
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

struct Made {
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    std::string error;

    explicit Made(bool needed) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import Brenvix
Item {
    property bool needed
    property alias place: place
    FirstNeedLoader {
        id: place
        needed: parent.needed
        sourceComponent: Rectangle {
            opacity: place.shown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }
})",
                          QUrl(QStringLiteral("file:///firstneed.qml")));
        root.reset(component.createWithInitialProperties({{QStringLiteral("needed"), needed}}));
        if (!root)
            error = component.errorString().toStdString();
    }
    QObject* place() const { return qvariant_cast<QObject*>(root->property("place")); }
    QQuickItem* item() const { return qvariant_cast<QQuickItem*>(place()->property("item")); }
};

TEST(FirstNeedLoader, MakesItsItemWhenFirstNeededAndItEntersAsItWouldHave) {
    Made made(false);
    ASSERT_TRUE(made.root) << made.error;
    QCoreApplication::processEvents();
    EXPECT_EQ(made.item(), nullptr);

    // Until then the loader makes nothing of its own beside the component
    // it will make its item from: it stands in many places of a window
    // that never show.
    for (QObject* child : made.place()->children())
        if (!qobject_cast<QQmlComponent*>(child) && !child->inherits("QQmlComponentAttached"))
            ADD_FAILURE() << "made a " << child->metaObject()->className();

    made.root->setProperty("needed", true);
    QQuickItem* item = made.item();
    ASSERT_TRUE(item);
    // Made hidden, then fading in: not at its end at once.
    EXPECT_LT(item->opacity(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->opacity() == 1.0; }, 3000));

    // Put away and needed again: the same item, never made twice.
    made.root->setProperty("needed", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->opacity() == 0.0; }, 3000));
    made.root->setProperty("needed", true);
    EXPECT_EQ(made.item(), item);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->opacity() == 1.0; }, 3000));
}

TEST(FirstNeedLoader, NeededFromTheStartItStandsShownAtOnce) {
    Made made(true);
    ASSERT_TRUE(made.root) << made.error;
    ASSERT_TRUE(made.item());
    EXPECT_EQ(made.item()->opacity(), 1.0);
    EXPECT_TRUE(made.place()->property("shown").toBool());
}

} // namespace
} // namespace brx
