import QtQuick
import Brenvix

// The capsule of a notebook page's bar: its items in a row, 6 apart, on
// lifted glass with a soft shadow. It sizes itself to its items.
Item {
    id: root
    default property alias items: row.data

    implicitWidth: row.implicitWidth + 10
    implicitHeight: row.implicitHeight + 10
    width: implicitWidth
    height: implicitHeight

    GlassShadow {
        anchors.fill: parent
        anchors.margins: -reach
        cornerRadius: root.height / 2
        shadowOpacity: 0.16
        shadowRadius: 14
        shadowY: 6
    }
    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.RowLifted
        radius: root.height / 2
    }
    Row {
        id: row
        x: 5
        y: 5
        spacing: 6
    }
}
