import QtQuick
import Brenvix

// One command of a step, in a monospaced font, with its copy button: "Copy",
// then "Copied" for a moment (agents/HandoffStepsModel's CommandCopy).
Item {
    id: root

    property string command
    property string help
    // Copies once shown (the gallery's picture of a command just copied).
    property bool copiedAtStart: false
    Component.onCompleted: if (copiedAtStart) copier.copy()

    implicitHeight: Math.max(text.implicitHeight, button.implicitHeight)

    CommandCopy {
        id: copier
        command: root.command
    }

    Text {
        id: text
        width: root.width - button.width - 8
        text: root.command
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: Theme.primary
        font.family: "monospace"
        font.pointSize: 11.5 * Theme.pointScale
    }

    Item {
        id: button
        x: root.width - width
        width: labels.implicitWidth
        height: labels.implicitHeight
        implicitHeight: labels.implicitHeight
        Row {
            id: labels
            spacing: 3
            Text {
                text: Kit.glyph(copier.symbol)
                textFormat: Text.PlainText
                color: copier.copied ? Paper.seaglassInk : Paper.sea
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                text: copier.label
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.captionSize * Theme.pointScale
                font.weight: Font.Medium
            }
        }
        Accessible.role: Accessible.Button
        Accessible.name: copier.label
        Accessible.description: root.help
        Accessible.onPressAction: copier.copy()
        MouseArea {
            id: press
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: copier.copy()
        }
        KitToolTip {
            text: root.help
            shown: press.containsMouse
        }
    }
}
