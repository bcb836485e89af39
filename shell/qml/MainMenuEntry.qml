import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T
import Brenvix

// An entry of the main window's menu bar (MainMenuBar): its title, and its
// keys on the right; `reason` says why it is off. A checkable entry wears a
// check mark while on. Read from its file as a menu of the bar first opens,
// so that the window's first frame, which shows only the menus' titles,
// reads neither it nor the module its check mark is drawn with.
T.MenuItem {
    id: entryItem
    property string keysText
    property string reason
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6
    indicator: ColorImage {
        x: entryItem.leftPadding
        y: entryItem.topPadding + (entryItem.availableHeight - height) / 2
        visible: entryItem.checked
        source: entryItem.checkable ? "qrc:/qt-project.org/imports/QtQuick/Controls/Basic/images/check.png" : ""
        color: entryItem.palette.windowText
        defaultColor: "#353637"
    }
    background: Rectangle {
        color: entryItem.highlighted ? Theme.hoverWash : "transparent"
        radius: AppMenus.highlightRadius
    }
    contentItem: Item {
        implicitWidth: label.implicitWidth + keys.implicitWidth + AppMenus.keyGap
        implicitHeight: label.implicitHeight
        Text {
            id: label
            anchors.left: parent.left
            anchors.leftMargin: entryItem.checkable ? entryItem.indicator.width : 0
            anchors.verticalCenter: parent.verticalCenter
            text: entryItem.text
            textFormat: Text.PlainText
            color: entryItem.enabled ? Paper.ink : Paper.inkFaint
            font.pixelSize: Theme.bodySize
        }
        Text {
            id: keys
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: entryItem.keysText
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pixelSize: Theme.bodySize
        }
    }
    Accessible.description: reason
}
