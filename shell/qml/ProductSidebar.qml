import QtQuick
import Brenvix

// The sidebar of the main window's homes: a row per home with its count or
// "new" mark, a divider, People, and Settings at the foot, on a glass
// surface. A pill slides behind the selected row; one fill stands behind
// the row under the pointer. In the compact sidebar only the symbols show,
// with the titles as tool tips: its rows make no titles nor counts, and the
// full sidebar's rows no tool tips.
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
    property Item hoveredRow: null
    property Item pressedRow: null
    function hover(row, hovered) {
        if (hovered)
            hoveredRow = row
        else if (hoveredRow === row)
            hoveredRow = null
    }
    function press(row, pressed) {
        if (pressed)
            pressedRow = row
        else if (pressedRow === row)
            pressedRow = null
    }

    // A row of the full sidebar: the symbol and the title.
    component WideRow: Item {
        id: row
        // The row's entry.
        required property SidebarRowView modelData
        readonly property alias pressed: mouse.pressed
        // The title, which a row with something at its right ends before it.
        property alias title: titleText
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.homes.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.modelData.title
        Accessible.selected: row.modelData.selected
        Accessible.onPressAction: row.modelData.choose()

        Text {
            id: symbol
            x: root.homes.rowInset
            width: root.homes.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.modelData.glyph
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
            text: row.modelData.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font: Theme.glassFont(3, row.modelData.selected ? Font.DemiBold : Font.Medium, -1, Theme.typeSize)
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: root.hover(row, hovered)
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onPressedChanged: root.press(row, pressed)
            onClicked: row.modelData.choose()
        }
    }

    // A row of the compact sidebar: the symbol, with the title as its tool
    // tip.
    component CompactRow: Item {
        id: row
        // The row's entry.
        required property SidebarRowView modelData
        readonly property alias pressed: mouse.pressed
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.homes.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.modelData.title
        Accessible.selected: row.modelData.selected
        Accessible.onPressAction: row.modelData.choose()

        Text {
            x: root.homes.rowInset
            width: root.homes.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.modelData.glyph
            textFormat: Text.PlainText
            color: Paper.ink
            font: Theme.glassFont(3, Font.Medium, 1, Theme.typeSize)
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
            onHoveredChanged: root.hover(row, hovered)
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            onPressedChanged: root.press(row, pressed)
            onClicked: row.modelData.choose()
        }
        KitToolTip {
            text: row.modelData.toolTip
            shown: hover.hovered
            delay: 500
        }
    }

    // The rows the sidebar's width shows.
    readonly property Component homeKind: compact ? compactRow : homeRow
    readonly property Component rowKind: compact ? compactRow : wideRow
    // A home's row in the full sidebar, with its count or "new" at the
    // right.
    Component {
        id: homeRow
        WideRow {
            id: home
            title.anchors.right: badge.left
            title.anchors.rightMargin: 6

            Text {
                id: badge
                anchors.right: parent.right
                anchors.rightMargin: root.homes.rowInset
                anchors.verticalCenter: parent.verticalCenter
                visible: text.length > 0
                text: home.modelData.badge
                textFormat: Text.PlainText
                // Under high contrast the soft ink reads too faint on the pill.
                color: Paper.highContrast ? Paper.ink : Paper.inkSoft
                font: Theme.glassFont(3, home.modelData.badgeIsCount ? Font.Normal : Font.DemiBold, -1, Theme.typeSize)
            }
        }
    }
    Component {
        id: wideRow
        WideRow {}
    }
    Component {
        id: compactRow
        CompactRow {}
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
            readonly property Item row: root.pressedRow ? root.pressedRow : root.hoveredRow
            parent: row
            z: -1
            anchors.fill: parent
            radius: root.homes.rowRadius
            color: Paper.inkSoft
            opacity: !row || row.modelData.selected ? 0
                   : row.pressed ? root.homes.pillOpacity * root.homes.pressOpacity
                   : root.homes.pillOpacity * root.homes.hoverOpacity
        }

        Column {
            width: parent.width
            spacing: root.homes.spacing
            Repeater {
                model: root.homes.homeRows
                delegate: root.homeKind
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Paper.inkSoft
                opacity: root.homes.dividerOpacity
            }
            Repeater {
                model: [root.homes.peopleRow]
                delegate: root.rowKind
            }
        }

        // Settings, at the foot.
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            Repeater {
                model: [root.homes.settingsRow]
                delegate: root.rowKind
            }
        }
    }
}
