import QtQuick
import Brenvix

// The one-list look's compact way back to the Today list.
// Still missing: the one-list window's own back button; this stand-in is a
// quiet chevron that runs the same return.
IconButton {
    id: root
    required property PageLookView look
    symbol: "chevron.left"
    help: look.backLabel
    Accessible.name: look.backLabel
    onClicked: look.backToToday()
}
