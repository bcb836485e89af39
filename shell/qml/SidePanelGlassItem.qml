import QtQuick
import Brenvix

// The open item beside the list in the glass look: its sky header, the card
// with the bar under it that opens the chat about today over it, and the
// pill back to the person's page it was opened from.
Item {
    id: root
    required property MainWindowState view

    Column {
        anchors.fill: parent
        ItemSkyHeader {
            width: parent.width
            height: 108
            view: root.view.skyHeader
        }
        Item {
            width: parent.width
            height: parent.height - 108
            // The card, with the bar under it that opens the chat
            // about today over it.
            TodayChatOverItem {
                anchors.fill: parent
                anchors.topMargin: 20
                anchors.leftMargin: 4
                anchors.bottomMargin: 10
                anchors.rightMargin: 8
                places: root.view.chatPlaces
                Rectangle {
                    id: glassPane
                    anchors.fill: parent
                    radius: 22
                    color: Paper.panelSurface
                    border.color: Theme.hairline
                    clip: true
                    SimpleItemBody {
                        anchors.fill: parent
                        body: root.view.itemBody
                        panel: true
                        bare: true
                        backdrop: Paper.panelSurface
                        onRefocusList: root.view.refocusList()
                        onShowShortcuts: root.view.showShortcuts()
                    }
                }
            }
        }
    }
    // Back to the person's page the item was opened from.
    Rectangle {
        visible: root.view.backPillShown
        x: 40
        y: 14
        height: 26
        width: pillRow.implicitWidth + 20
        radius: height / 2
        color: Paper.seaWash
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 5
            Text {
                text: "‹"
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: 10 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                text: root.view.backPillName
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        HoverHandler { id: pillHover; cursorShape: Qt.PointingHandCursor }
        // The pill's tooltip, shortly after the pointer rests on it.
        Rectangle {
            visible: pillHover.hovered
            y: parent.height + 6
            width: tip.implicitWidth + 16
            height: tip.implicitHeight + 8
            radius: 6
            color: Theme.cardFill
            border.color: Theme.hairline
            Text {
                id: tip
                anchors.centerIn: parent
                text: root.view.backPillTooltip
                textFormat: Text.PlainText
                color: Paper.ink
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
        TapHandler { onTapped: root.view.backToPerson() }
        Accessible.role: Accessible.Button
        Accessible.name: root.view.backPillTooltip
    }
}
