import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The sidebar of the main window's homes: a row per home with its count or
// "new" mark, a divider, People, and Settings at the foot, on a glass
// surface. A pill slides behind the selected row; one fill stands behind
// the row under the pointer. In the compact sidebar only the symbols show,
// with the titles as tool tips.
Item {
    id: root
    required property ProductHomesView homes
    // Drawn at the 60-point width.
    property bool compact: false

    Binding {
        target: root.homes
        property: "compact"
        value: root.compact
    }

    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Row
        radius: root.homes.surfaceRadius
    }

    // The row under the pointer and the row pressed: the one fill stands
    // behind the row pressed, else behind the row under the pointer.
    property SidebarRow hoveredRow: null
    property SidebarRow pressedRow: null

    component SidebarRow: Item {
        id: row
        required property SidebarRowView entry
        // The title, which a row with something at its right ends before it.
        property alias title: titleText
        readonly property alias pressed: mouse.pressed
        width: column.width
        height: root.homes.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.entry.title
        Accessible.selected: row.entry.selected
        Accessible.onPressAction: row.entry.choose()

        Text {
            id: symbol
            x: root.homes.rowInset
            width: root.homes.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.entry.glyph
            textFormat: Text.PlainText
            color: Paper.ink
            font: Theme.glassFont(3, Font.Medium, 1, Theme.typeSize)
        }
        Text {
            id: titleText
            anchors.left: symbol.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: root.homes.rowInset + 6
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
            text: row.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font: Theme.glassFont(3, row.entry.selected ? Font.DemiBold : Font.Medium, -1, Theme.typeSize)
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: {
                if (hovered)
                    root.hoveredRow = row
                else if (root.hoveredRow === row)
                    root.hoveredRow = null
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onPressedChanged: {
                if (pressed)
                    root.pressedRow = row
                else if (root.pressedRow === row)
                    root.pressedRow = null
            }
            onClicked: row.entry.choose()
        }
        ToolTip.visible: row.entry.toolTip.length > 0 && hover.hovered
        ToolTip.text: row.entry.toolTip
        ToolTip.delay: 500
    }

    Item {
        id: column
        anchors.fill: parent
        anchors.margins: root.homes.padding

        // The selection pill, behind the selected home or People.
        Rectangle {
            width: parent.width
            height: root.homes.rowHeight
            radius: root.homes.rowRadius
            color: Paper.inkSoft
            opacity: root.homes.pillShown ? root.homes.pillOpacity : 0
            y: root.homes.pillY
            Behavior on y {
                NumberAnimation {
                    duration: Theme.changeDuration
                    easing.type: Theme.changeEasing
                }
            }
        }

        // The fill of the row under the pointer or pressed, in that row
        // behind its words; none behind the selected row, and in no row
        // while the pointer is away.
        Rectangle {
            readonly property SidebarRow row: root.pressedRow ? root.pressedRow : root.hoveredRow
            parent: row
            z: -1
            anchors.fill: parent
            radius: root.homes.rowRadius
            color: Paper.inkSoft
            opacity: !row || row.entry.selected ? 0
                   : row.pressed ? root.homes.pillOpacity * root.homes.pressOpacity
                   : root.homes.pillOpacity * root.homes.hoverOpacity
        }

        Column {
            width: parent.width
            spacing: root.homes.spacing
            Repeater {
                model: root.homes.homeRows
                // A home's row, with its count or "new" at the right.
                delegate: SidebarRow {
                    id: home
                    required property SidebarRowView modelData
                    entry: modelData
                    title.anchors.right: badge.left
                    title.anchors.rightMargin: 6

                    Text {
                        id: badge
                        anchors.right: parent.right
                        anchors.rightMargin: root.homes.rowInset
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text.length > 0
                        text: home.entry.badge
                        textFormat: Text.PlainText
                        // Under high contrast the soft ink reads too faint
                        // on the pill.
                        color: Paper.highContrast ? Paper.ink : Paper.inkSoft
                        font: Theme.glassFont(3, home.entry.badgeIsCount ? Font.Normal : Font.DemiBold, -1,
                                              Theme.typeSize)
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Paper.inkSoft
                opacity: root.homes.dividerOpacity
            }
            SidebarRow {
                entry: root.homes.peopleRow
            }
        }

        SidebarRow {
            anchors.bottom: parent.bottom
            entry: root.homes.settingsRow
        }
    }
}
