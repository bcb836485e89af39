#pragma once

// A notebook pane (its QML type and its object) shown alone in a window.

#include "tests/support/QmlWindow.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace brx::test {

struct PaneWindow {
    QByteArray text;
    std::unique_ptr<QmlWindow> shown;

    PaneWindow(const char* type, QObject* pane)
        : text(QStringLiteral(R"(import QtQuick
import Brenvix
Window {
    width: 640; height: 600; visible: true
    property alias pane: view.pane
    %1 { id: view; anchors.fill: parent }
})")
                   .arg(QString::fromLatin1(type))
                   .toUtf8()),
          shown(std::make_unique<QmlWindow>(text.constData(), QVariantMap{{QStringLiteral("pane"), QVariant::fromValue(pane)}})) {}
};

} // namespace brx::test
