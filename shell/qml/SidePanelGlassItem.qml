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
                anchors.topMargin: 10
                anchors.leftMargin: 4
                anchors.bottomMargin: 10
                anchors.rightMargin: 8
                places: root.view.chatPlaces
                // The glass pane: the card clipped to its rounded shape,
                // with its shadow behind it; the card starts 10 below the
                // pane's top.
                GlassPane {
                    anchors.fill: parent
                    SimpleItemBody {
                        anchors.fill: parent
                        anchors.topMargin: 10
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
    // Back to the person's page the item was opened from: a pill over the
    // sky, in the header's ink on the header's pill colour.
    SkyPill {
        visible: root.view.backPillShown
        x: 40
        y: 14
        symbol: "chevron.left"
        text: root.view.backPillName
        help: root.view.backPillTooltip
        accessibleName: root.view.backPillTooltip
        ink: root.view.skyHeader.ink
        pill: root.view.skyHeader.pillColor
        onClicked: root.view.backToPerson()
    }
}
