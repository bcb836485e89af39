import QtQuick
import Brenvix

// Two columns side by side from the width the pane chooses, sharing the
// width equally; below it one column, the left content over the right.
// Until the first measurement the layout assumes the wider form.
Item {
    id: root
    // bookBesideLayout, and the pane that chooses the form for a width.
    required property var size
    required property var pane
    // The two columns' contents, each laid out top to bottom.
    default property alias leftContent: leftColumn.data
    property alias rightContent: rightColumn.data

    property real measured: size.columnsFirstWidth
    readonly property bool sideBySide: pane.columnsSideBySide(measured)
    readonly property real columnWidth: sideBySide ? (width - size.columnsGap) / 2 : width

    onWidthChanged: if (width > 0) measured = width
    implicitHeight: sideBySide ? Math.max(leftColumn.implicitHeight, rightColumn.implicitHeight)
                               : leftColumn.implicitHeight + (rightColumn.implicitHeight > 0
                                     ? size.columnSpacing + rightColumn.implicitHeight : 0)

    Column {
        id: leftColumn
        width: root.columnWidth
        spacing: root.size.columnSpacing
    }
    Column {
        id: rightColumn
        x: root.sideBySide ? root.columnWidth + root.size.columnsGap : 0
        y: root.sideBySide ? 0 : leftColumn.implicitHeight + (leftColumn.implicitHeight > 0 ? root.size.columnSpacing : 0)
        width: root.columnWidth
        spacing: root.size.columnSpacing
    }
}
