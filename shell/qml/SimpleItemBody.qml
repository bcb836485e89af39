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

    ItemPanel {
        anchors.fill: parent
        visible: root.panel && root.body !== null && root.body.hasItem
        panel: root.body
        backdrop: root.backdrop
    }
    ViewPlaceholder {
        anchors.fill: parent
        visible: !root.panel
        view: "SimpleItemBody"
    }
}
