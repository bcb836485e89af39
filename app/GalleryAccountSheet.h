#pragma once

// The frame the gallery draws Settings → Accounts in when a sheet is open
// over it: the whole page at the settings window's size, dimmed under the
// sheet.

#include <QString>

inline const QString& galleryAccountSheetSource() {
    static const QString source = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var view
    property var page
    width: 640
    height: 560
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    AccountSettings { anchors.fill: parent; view: root.view; page: root.page }
}
)");
    return source;
}

// Why the page under an open sheet fails the contrast check.
inline QString galleryDimmedUnderSheet() { return QStringLiteral("the page under the sheet is dimmed on purpose"); }
