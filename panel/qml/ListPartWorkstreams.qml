import QtQuick
import Brenvix

// The workstreams page, which stands for the list.
Item {
    id: part
    property var row
    property Item list
    implicitHeight: (page.item ? page.item.implicitHeight : 0) + (row ? row.topPadding : 0)
    Loader {
        id: page
        y: parent.row ? parent.row.topPadding : 0
        width: parent.width
        active: part.list.sections.workstreamsPage !== null
        sourceComponent: WorkstreamsPage { page: part.list.sections.workstreamsPage }
    }
}
