import QtQuick
import QtQuick.Templates as T
import Brenvix

// A borderless button of a card's note, in the caption font and the sea
// accent; its help shows as plain text (it may name people and addresses).
T.AbstractButton {
    id: root

    property string help

    hoverEnabled: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.name: text
    Accessible.description: help
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        color: Paper.sea
        opacity: root.down ? 0.6 : 1
        font.pointSize: Theme.captionSize * Theme.pointScale
        font.weight: Font.Medium
        font.underline: root.hovered
    }
    PlainToolTip {
        visible: root.hovered && root.help !== ""
        text: root.help
    }
}
