import QtQuick
import Brenvix

// A page of a heading over content, the content held a third of the way down
// the free height: a column of the heading, a space, the content and two
// more spaces, 20 apart; the height left over goes one part to the first
// space and two below the content.
Item {
    id: root
    property string title
    property string detail
    default property alias content: contentColumn.data

    readonly property real spacing: 20
    readonly property real free: Math.max(0, height - heading.height - contentColumn.height - 4 * spacing)

    Heading {
        id: heading
        width: root.width
        title: root.title
        detail: root.detail
    }
    Column {
        id: contentColumn
        width: root.width
        y: heading.height + 2 * root.spacing + root.free / 3
        spacing: root.spacing
    }
}
