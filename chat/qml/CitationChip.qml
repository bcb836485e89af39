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

    // 1 while "Copied its id" shows, 0 while the name does.
    property real copiedness: chip.copied ? 1 : 0
    Behavior on copiedness {
        NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
    }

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
            // The name and "Copied its id" trade places with the press
            // animation, the capsule's width going with them.
            Item {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                width: nameText.implicitWidth + (copiedText.implicitWidth - nameText.implicitWidth) * root.copiedness
                height: Math.max(nameText.implicitHeight, copiedText.implicitHeight)
                Text {
                    id: nameText
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: 1 - root.copiedness
                    text: root.chip.name
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Paper.ink
                    font.pointSize: Theme.textSize(ChatLook.chipType, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.Medium
                }
                Text {
                    id: copiedText
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: root.copiedness
                    text: root.chip.copiedText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    color: Paper.ink
                    font: nameText.font
                }
            }
        }
    }
}
