import QtQuick
import Brenvix

// The body of one item in a pane or window. In its panel mode it is the
// item panel, drawn from the host's panel model; otherwise the simple look's
// compact card of the same body.
Item {
    id: root
    // The host's item panel: its item, look and states.
    property ItemPanelModel body: null
    property bool panel: true
    // The compact card's model; null where the host has none.
    property SimpleItemCardModel card: null
    // Drawn straight onto the host's glass surface.
    property bool bare: false
    property color backdrop: Theme.windowPaper
    signal refocusList()
    signal showShortcuts()

    // The item panel's views come from their files when an item first
    // shows; the panel is kept from then on.
    Loader {
        id: itemPanel
        readonly property bool shown: root.panel && root.body !== null && root.body.hasItem
        property bool made: false
        onShownChanged: if (shown) made = true
        Component.onCompleted: {
            if (shown)
                made = true
            setSource("../../itempanel/qml/ItemPanel.qml", { panel: root.body, backdrop: root.backdrop })
        }
        anchors.fill: parent
        active: made
        visible: shown
        Binding {
            target: itemPanel.item
            property: "panel"
            value: root.body
            // A body taken away (as the host goes) leaves the last one.
            when: itemPanel.item !== null && root.body !== null
        }
        Binding {
            target: itemPanel.item
            property: "backdrop"
            value: root.backdrop
            when: itemPanel.item !== null
        }
    }
    Loader {
        anchors.fill: parent
        active: !root.panel && root.card !== null && root.card.hasItem
        sourceComponent: SimpleItemCard { card: root.card }
    }
}
