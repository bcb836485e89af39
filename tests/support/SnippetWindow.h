#pragma once

// A piece of QML shown in a window of its own, for the checks that read what
// a window shows.

#include <QByteArray>
#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace brx::test {

// Shows `body` (QML after `imports`) in a white window of 240 by 120 drawn by
// the software renderer, and hands the shown window to `read`. A body that
// does not make an item fails the test.
inline void inSnippetWindow(const QByteArray& imports, const char* body,
                            const std::function<void(QQuickWindow&)>& read) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(imports + body, QUrl(QStringLiteral("file:///snippet.qml")));
    std::unique_ptr<QObject> made(component.create());
    auto* item = qobject_cast<QQuickItem*>(made.get());
    if (!item) {
        ADD_FAILURE() << component.errorString().toStdString();
        return;
    }
    QQuickWindow window;
    window.setColor(Qt::white);
    item->setParentItem(window.contentItem());
    window.resize(240, 120);
    window.show();
    read(window);
}

} // namespace brx::test
