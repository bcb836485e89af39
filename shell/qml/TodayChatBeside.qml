import QtQuick
import Brenvix

// The chat about today as a tall glass pane along the side it is laid in,
// its height worked out from the height it is given.
Item {
    id: root

    required property var places
    readonly property var looks: places.looks

    visible: places.todayShown
    GlassPane {
        x: root.looks.besideLeading
        y: root.looks.besideTop
        width: root.width - root.looks.besideLeading - root.looks.besideTrailing
        height: root.places.besideHeight(root.height)
        visible: height > 0
        ChatPaneSlot {
            width: parent.width
            height: parent.height
            place: root.places
            spot: "todayBeside"
            scopeTitle: root.places.todayScopeTitle
            closeHelp: root.places.besideCloseHelp
        }
    }
}
