import QtQuick
import QtQuick.Templates as T
import Brenvix

// A large choice of the first run: the symbol in a small rounded square, the
// title over an optional detail, and at the right end a check when chosen,
// else the tile's number on a key cap (an empty ring without a number). The
// digit of the number (1 to 9) chooses the tile too.
T.AbstractButton {
    id: root
    property string symbol
    property string title
    property string detail
    property bool selected: false
    property int number: 0
    signal chosen()

    hoverEnabled: true
    padding: 11
    implicitWidth: 240
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    onClicked: root.chosen()

    PointingHand {}

    Accessible.role: Accessible.Button
    Accessible.name: ChoiceBlocks.tileSpokenName(root.title, root.detail)
    Accessible.checkable: true
    Accessible.checked: root.selected
    KitToolTip {
        text: ChoiceBlocks.tileToolTip(root.title, root.number)
        shown: root.hovered
        delay: Theme.toolTipDelay
    }

    PointingHand {}

    NumberKey {
        number: root.number
        onPressed: root.chosen()
    }

    // Painted, so that the software renderer draws the unchosen tile's
    // half-point border on the trailing and bottom edges too.
    background: CardSurface {
        radii: [14]
        fill: root.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, Paper.sea.a * 0.08) : Theme.hoverWash
        border: root.selected ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, Paper.sea.a * 0.7) : Theme.hairline
        borderWidth: root.selected ? 1.2 : 0.5
        // A new choice moves in the change's motion, as the page's line does.
        Behavior on fill { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
        Behavior on border { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    }

    contentItem: Item {
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            spacing: 10

            Rectangle {
                id: badge
                width: 32
                height: 32
                radius: 9
                color: root.selected ? Paper.sea : Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, Paper.sea.a * 0.13)
                Behavior on color { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
                Text {
                    anchors.centerIn: parent
                    text: Kit.glyph(root.symbol)
                    textFormat: Text.PlainText
                    color: root.selected ? Theme.cardSurface : Paper.sea
                    font.pointSize: Theme.textSize(Theme.Fill, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - badge.width - mark.width - 2 * row.spacing
                spacing: 1
                // A long title wraps; the detail stays on one line.
                Text {
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.primary
                    font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    visible: root.detail !== ""
                    text: root.detail
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.secondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
            }

            Item {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                // Chosen: a filled sea disc with a check.
                Rectangle {
                    anchors.centerIn: parent
                    visible: root.selected
                    width: 16
                    height: 16
                    radius: 8
                    color: Paper.sea
                    Text {
                        anchors.centerIn: parent
                        text: Kit.glyph("checkmark")
                        textFormat: Text.PlainText
                        color: Theme.cardSurface
                        font.pointSize: 10 * Theme.pointScale
                        font.weight: Font.Bold
                    }
                }
                // Not chosen, no number: an empty ring.
                Rectangle {
                    anchors.centerIn: parent
                    visible: !root.selected && root.number === 0
                    width: 15
                    height: 15
                    radius: 7.5
                    color: "transparent"
                    border.width: 1.2
                    border.color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, Theme.secondary.a * 0.5)
                }
                // Not chosen, numbered: the number on a key cap.
                Rectangle {
                    anchors.fill: parent
                    visible: !root.selected && root.number !== 0
                    radius: 5
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.hairline
                    Accessible.ignored: true
                    Text {
                        anchors.centerIn: parent
                        text: root.number
                        textFormat: Text.PlainText
                        color: Theme.inkSecondary
                        font.pointSize: Theme.textSize(Theme.Label, Theme.typeSize) * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
