#pragma once

// A window made from a QML text with the app's module, shown and exposed,
// for tests that press keys in it or look at its items:
//   test::QmlWindow w(R"(import QtQuick ... Window { ... })");
//   ASSERT_TRUE(w.window) << w.error;
//   QTest::keyClick(w.window, Qt::Key_D);

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace brx::test {

struct QmlWindow {
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    // None when the text made no window, or it never showed; `error` says why.
    QQuickWindow* window = nullptr;
    std::string error;

    explicit QmlWindow(const char* qml) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("file:///test.qml")));
        made.reset(component.create());
        auto* shown = qobject_cast<QQuickWindow*>(made.get());
        if (!shown) {
            error = component.errorString().toStdString();
            return;
        }
        shown->requestActivate();
        if (!QTest::qWaitForWindowExposed(shown)) {
            error = "the window was never exposed";
            return;
        }
        window = shown;
    }

    // The item held by the window's property `name`.
    QQuickItem* item(const char* name) const { return qvariant_cast<QQuickItem*>(window->property(name)); }
    int number(const char* name) const { return window->property(name).toInt(); }
};

} // namespace brx::test
