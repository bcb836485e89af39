#pragma once

// The item panel alone in a window of its own, for tests that press keys in
// it or look at how it lays out.

#include "itempanel/ItemPanel.h"
#include "tests/support/QmlWindow.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace brx::test {

inline std::unique_ptr<QmlWindow> showItemPanel(ItemPanelModel& panel, int height = 640) {
    return std::make_unique<QmlWindow>(R"(import QtQuick
import Brenvix
Window {
    id: root
    property ItemPanelModel panel
    property int shownHeight: 640
    width: 680; height: shownHeight; visible: true
    ItemPanel { anchors.fill: parent; panel: root.panel }
})",
                                       QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(&panel)},
                                                   {QStringLiteral("shownHeight"), height}});
}

} // namespace brx::test
