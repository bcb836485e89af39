import QtQuick
import Brenvix

// Still missing: the content held a third of the way down the free height;
// until then the heading over the content.
Column {
    id: root
    property string title
    property string detail
    property bool glass: false
    default property alias content: contentColumn.data

    spacing: 20
    Heading { width: root.width; title: root.title; detail: root.detail; glass: root.glass }
    Column { id: contentColumn; width: root.width; spacing: 20 }
}
