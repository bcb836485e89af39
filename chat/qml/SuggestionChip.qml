import QtQuick
import QtQuick.Templates as T
import Brenvix

// A suggested question on a capsule of the sea's wash, deeper under the
// pointer or pressed; a press puts it in the box.
T.AbstractButton {
    id: root

    property string help

    hoverEnabled: true
    padding: 0
    implicitWidth: label.implicitWidth + 2 * ChatLook.suggestionSide
    implicitHeight: label.implicitHeight + 2 * ChatLook.suggestionVertical
    Accessible.name: text
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        radius: height / 2
        color: root.down || root.hovered ? Paper.seaWashHover : Paper.seaWash
    }
    contentItem: Item {
        Text {
            id: label
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: Paper.sea
            font.pointSize: Theme.textSize(ChatLook.smallType, Theme.typeSize) * Theme.pointScale
            font.weight: Font.Medium
        }
    }
}
