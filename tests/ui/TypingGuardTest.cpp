#include "ui/TypingGuard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace brx {
namespace {

TEST(PlainKeys, OneKeyWithoutCtrlOrAltIsPlain) {
    for (const char* plain : {"D", "Shift+E", "1", "/"})
        EXPECT_TRUE(isPlainKeySequence(QKeySequence(QString::fromLatin1(plain)))) << plain;
    for (const char* other : {"Ctrl+D", "Alt+S", "Esc", "Up", "F5", "Ctrl+K, D"})
        EXPECT_FALSE(isPlainKeySequence(QKeySequence(QString::fromLatin1(other)))) << other;
}

TEST(PlainKeys, TypingDIntoAFieldNeverMarksAnythingDone) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    width: 200; height: 100; visible: true
    property int done: 0
    property int sent: 0
    property alias field: field
    property alias other: other
    TypingGuard { id: guard }
    PlainKeyShortcut { guard: guard; sequence: "D"; onActivated: done++ }
    PlainKeyShortcut { guard: guard; sequence: "Ctrl+Return"; onActivated: sent++ }
    TextInput { id: field; width: 100; height: 20 }
    Item { id: other; y: 40; width: 10; height: 10; activeFocusOnTab: true }
})",
                      QUrl(QStringLiteral("file:///keys.qml")));
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* field = qvariant_cast<QQuickItem*>(window->property("field"));
    auto* other = qvariant_cast<QQuickItem*>(window->property("other"));

    field->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_EQ(window->property("done").toInt(), 0);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("d"));
    QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window->property("sent").toInt(), 1);

    other->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_D);
    EXPECT_EQ(window->property("done").toInt(), 1);
}

} // namespace
} // namespace brx
