#pragma once

// A window that shows one of the list's quiet lines (LetGoLine, SnoozedLine)
// bound to its model, once the line has faded in, with the menu of the line
// opened on request; and a search for the shown items of the window.

#include "tests/support/QmlWindow.h"

#include <QByteArray>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <memory>

namespace brx::test {

// The shown item under `under` that inherits `kind` and whose `key` reads
// `value`, wherever it lies (a menu's popup puts its items in the overlay).
inline QQuickItem* shownItem(QQuickItem* under, const char* kind, const char* key, const QString& value) {
    for (QQuickItem* item : under->childItems()) {
        if (item->inherits(kind) && item->property(key).toString() == value && item->isVisible())
            return item;
        if (QQuickItem* found = shownItem(item, kind, key, value))
            return found;
    }
    return nullptr;
}

struct QuietLineWindow {
    QByteArray text;
    std::unique_ptr<QmlWindow> window;
    QQuickItem* view = nullptr;

    // `type` is the line's QML type; `line` its model.
    QuietLineWindow(const char* type, QObject* line)
        : text(QStringLiteral(R"(import QtQuick
import QtQuick.Window
import Brenvix
Window {
    id: win
    width: 420; height: 260; visible: true
    property var line: null
    property Item view: view
    %1 { id: view; x: 10; y: 10; width: 400; line: win.line }
})")
                   .arg(QString::fromLatin1(type))
                   .toUtf8()),
          window(std::make_unique<QmlWindow>(text.constData())) {
        if (!window->window)
            return;
        window->window->setProperty("line", QVariant::fromValue(line));
        view = window->item("view");
        // The line fades in as it is given its model.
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
