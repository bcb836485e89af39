import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// One item of a person's ledger as a row: its symbol over a tinted circle,
// its title and the words that say where it stands, and its age. The whole
// row opens the item; a right click asks for its menu. Titles and lines
// come from outside and are shown as plain text.
//   LedgerRow { row: <LedgerRowModel values>; onOpened: ...; onMenuAsked: ... }
Item {
    id: root

    required property var row
    signal opened()
    signal menuAsked()

    // Seaglass is light: on the light looks its symbol is drawn deeper.
    readonly property color tint: row.tint === "seaglass" ? (Paper.dark ? Paper.seaglass : Qt.darker(Paper.seaglass, 1.7))
                                 : row.tint === "dusk" ? Paper.duskInk
                                 : row.tint === "sea" ? Paper.sea : Theme.secondary

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 12
    Accessible.role: Accessible.Button
    Accessible.name: row.title + ", " + row.secondLine
    Accessible.description: "Opens it"
    Accessible.onPressAction: root.opened()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.row.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, 0.14)
             : hover.hovered ? Theme.subtleFill : "transparent"
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: root.opened()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: root.menuAsked()
    }
    C.ToolTip.visible: hover.hovered
    C.ToolTip.text: row.help
    C.ToolTip.delay: Theme.toolTipDelay

    Row {
        id: label
        x: 8
        y: 6
        width: root.width - 16
        spacing: 10

        Item {
            width: 26
            height: 26
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
            }
            Text {
                anchors.centerIn: parent
                text: Kit.glyph(root.row.symbol)
                textFormat: Text.PlainText
                color: root.tint
                font.pointSize: 11 * Theme.pointScale
                font.weight: Font.DemiBold
            }
        }
        Column {
            id: words
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, label.width - 26 - age.width - 2 * label.spacing - 8)
            spacing: 1
            Text {
                width: parent.width
                text: root.row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.primary
                font.pointSize: 13 * Theme.pointScale
                font.weight: Font.Medium
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: root.row.secondLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        Item { width: 8; height: 1 }
        Text {
            id: age
            anchors.verticalCenter: parent.verticalCenter
            text: root.row.age
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
