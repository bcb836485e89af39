import QtQuick
import Brenvix

// Placeholder of the body of one item (its draft and actions) in the pane
// beside the list.
ViewPlaceholder {
    view: "SimpleItemBody"
    property string loopId
    // Each rise opens the item's Later picker.
    property int laterAsked: 0
    property bool panel: true
    signal refocusList()
    signal showShortcuts()
}
