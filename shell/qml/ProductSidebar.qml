import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The sidebar of the main window's homes: a row per home with its count or
// "new" mark, a divider, People, and Settings at the foot, on a glass
// surface. A pill slides behind the selected row. In the compact sidebar
// only the symbols show, with the titles as tool tips.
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

    component SidebarRow: Item {
        id: row
        required property var entry
        signal chosen()
        width: column.width
        height: root.homes.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.entry.title
        Accessible.selected: row.entry.selected
        Accessible.onPressAction: row.chosen()

        Rectangle {
            anchors.fill: parent
            radius: root.homes.rowRadius
            color: Paper.inkSoft
            opacity: row.entry.selected ? 0
                   : mouse.pressed ? root.homes.pillOpacity * root.homes.pressOpacity
                   : hover.hovered ? root.homes.pillOpacity * root.homes.hoverOpacity : 0
        }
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
            anchors.left: symbol.right
            anchors.leftMargin: 8
            anchors.right: badge.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
            text: row.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font: Theme.glassFont(3, row.entry.selected ? Font.DemiBold : Font.Medium, -1, Theme.typeSize)
        }
        Text {
            id: badge
            anchors.right: parent.right
            anchors.rightMargin: root.homes.rowInset
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: row.entry.badge
            textFormat: Text.PlainText
            // Under high contrast the soft ink reads too faint on the pill.
            color: Paper.highContrast ? Paper.ink : Paper.inkSoft
            font: Theme.glassFont(3, row.entry.badgeIsCount ? Font.Normal : Font.DemiBold, -1, Theme.typeSize)
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onClicked: row.chosen()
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

        Column {
            width: parent.width
            spacing: root.homes.spacing
            Repeater {
                // By count, so that a change of the rows updates them in place.
                model: root.homes.homeRows.length
                delegate: SidebarRow {
                    required property int index
                    entry: root.homes.homeRows[index]
                    onChosen: root.homes.chooseHome(index)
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
                onChosen: root.homes.choosePeople()
            }
        }

        SidebarRow {
            anchors.bottom: parent.bottom
            entry: root.homes.settingsRow
            onChosen: root.homes.chooseSettings()
        }
    }
}
