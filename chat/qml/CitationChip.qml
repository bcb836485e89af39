import QtQuick
import QtQuick.Templates as T
import Brenvix

// A cited item under an answer: its logo or symbol and its label on a
// capsule; a press opens the item (or copies its id, as the pane says).
T.AbstractButton {
    id: root
    objectName: "citationChip"

    required property var chip
    property ChatPaneModel pane

    hoverEnabled: true
    padding: 0
    implicitWidth: row.implicitWidth + 2 * ChatLook.chipSide
    implicitHeight: row.implicitHeight + 2 * ChatLook.chipVertical
    Accessible.name: chip.spoken
    KitToolTip {
        text: root.chip.help
        shown: root.hovered
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    onClicked: if (pane) pane.openChip(chip.key)

    background: Rectangle {
        radius: height / 2
        color: Qt.alpha(Paper.inkSoft, root.hovered ? ChatLook.chipHoverWash : ChatLook.chipWash)
    }
    contentItem: Item {
        Row {
            id: row
            x: ChatLook.chipSide
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            SourceLogo {
                visible: root.chip.logo !== ""
                anchors.verticalCenter: parent.verticalCenter
                size: ChatLook.chipLogo
                asset: root.chip.logo
                ink: root.chip.ink
            }
            Text {
                visible: root.chip.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.chip.symbol)
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: Theme.glyphSize(ChatLook.glyph, Theme.typeSize) * Theme.pointScale
                font.weight: Font.Medium
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.chip.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                color: Paper.ink
                font.pointSize: Theme.textSize(ChatLook.chipType, Theme.typeSize) * Theme.pointScale
                font.weight: Font.Medium
            }
        }
    }
}
