#pragma once

// A window made from a QML text with the app's module, shown and exposed,
// for tests that press keys in it or look at its items:
//   test::QmlWindow w(R"(import QtQuick ... Window { ... })");
//   ASSERT_TRUE(w.window) << w.error;
//   QTest::keyClick(w.window, Qt::Key_D);
// The window's required properties come as initial properties, and what the
// engine warned of meanwhile is kept:
//   test::QmlWindow w(qml, {{QStringLiteral("card"), QVariant::fromValue(&card)}});
//   EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace brx::test {

struct QmlWindow {
    // The engine's warnings since it was made (kept past the engine).
    QStringList warnings;
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    // None when the text made no window, or it never showed; `error` says why.
    QQuickWindow* window = nullptr;
    std::string error;

    // `prepare` sees the engine before the window is made (a context
    // property, say).
    explicit QmlWindow(const char* qml, const QVariantMap& initial = {},
                       const std::function<void(QQmlEngine&)>& prepare = {}) {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                warnings << e.toString();
        });
        if (prepare)
            prepare(engine);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("file:///test.qml")));
        // Qt 6.4 crashes making a component that failed to compile.
        if (component.isError()) {
            error = component.errorString().toStdString();
            return;
        }
        made.reset(component.createWithInitialProperties(initial));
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

    // Lays the window out now, as before its next frame: positioners and
    // layouts place their items in that pass, which one turn of the event
    // loop may not reach.
    void layOut() const { window->grabWindow(); }

    // The item held by the window's property `name`.
    QQuickItem* item(const char* name) const { return qvariant_cast<QQuickItem*>(window->property(name)); }
    int number(const char* name) const { return window->property(name).toInt(); }
    // The window's item of the object name `name`; none when there is none.
    QQuickItem* named(const char* name) const { return window->findChild<QQuickItem*>(QString::fromUtf8(name)); }
};

// The objects in `window` made from the view `type` (a file's name).
inline std::vector<QObject*> madeOf(QQuickWindow* window, const char* type) {
    const QByteArray prefix = QByteArray(type) + "_QMLTYPE_";
    std::vector<QObject*> found;
    for (QObject* o : window->findChildren<QObject*>())
        if (QByteArray(o->metaObject()->className()).startsWith(prefix))
            found.push_back(o);
    return found;
}

} // namespace brx::test
