import QtQuick
import Brenvix

// Sample content drawn faded and inert: it takes no clicks or hovering
// (they reach what lies below) and screen readers skip it.
Item {
    id: root
    required property PageLookView look
    default property alias content: column.data
    implicitHeight: column.height
    opacity: look.fadedOpacity
    enabled: false
    Accessible.ignored: true

    Column {
        id: column
        width: root.width
        spacing: root.look.fadedSpacing
    }
}
