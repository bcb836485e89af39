import QtQuick
import Brenvix

// The body of one item in a pane or window. In its panel mode it is the
// item panel, drawn from the host's panel model; the simple look's compact
// card is still to come and shows its placeholder.
Item {
    id: root
    // The host's item panel: its item, look and states.
    property ItemPanelModel body: null
    property bool panel: true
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
    ViewPlaceholder {
        anchors.fill: parent
        visible: !root.panel
        view: "SimpleItemBody"
    }
}
