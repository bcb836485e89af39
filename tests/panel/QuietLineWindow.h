#pragma once

// A window that shows one of the list's quiet lines (LetGoLine, SnoozedLine)
// or notes bound to its model, once it has faded in, with the menu of the
// line opened on request.

#include "tests/support/QmlWindow.h"
#include "tests/support/WindowItems.h"

#include <QByteArray>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QVariantMap>
#include <memory>

namespace brx::test {

struct QuietLineWindow {
    QByteArray text;
    std::unique_ptr<QmlWindow> window;
    QQuickItem* view = nullptr;

    // `type` is the line's QML type; `line` its model, given to the view's
    // property `property`.
    QuietLineWindow(const char* type, QObject* line, const char* property = "line")
        : text(QStringLiteral(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    width: 420; height: 260; visible: true
    property var line: null
    property Item view: view
    %1 { id: view; x: 10; y: 10; width: 400; %2: win.line }
})")
                   .arg(QString::fromLatin1(type), QString::fromLatin1(property))
                   .toUtf8()),
          // Given from the start: a view made without its model would read
          // nothing from it.
          window(std::make_unique<QmlWindow>(text.constData(),
                                             QVariantMap{{QStringLiteral("line"), QVariant::fromValue(line)}})) {
        if (!window->window)
            return;
        view = window->item("view");
        // The line fades in as it shows.
        if (view && !QTest::qWaitFor([&] { return view->isVisible(); }, 2000))
            view = nullptr;
    }

    // Opens the line's menu and gives its row titled `title` once the menu
    // is open; none when it never shows.
    QQuickItem* openMenuAt(const QString& title) {
        QMetaObject::invokeMethod(view, "openMenu");
        QQuickItem* row = nullptr;
        const bool open = QTest::qWaitFor(
            [&] {
                row = shownItem(window->window->contentItem(), "QQuickMenuItem", "text", title);
                QObject* menu = row ? row->property("menu").value<QObject*>() : nullptr;
                return menu && menu->property("opened").toBool();
            },
            2000);
        return open ? row : nullptr;
    }
};

} // namespace brx::test
