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

    // A row of the full sidebar: the symbol and the title.
    component WideRow: Item {
        id: row
        property SidebarRowView entry
        // The title, which a row with something at its right ends before it.
        property alias title: titleText
        anchors.left: parent.left
        anchors.right: parent.right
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
            font: Theme.glassFont(Theme.Row, Font.Medium, Theme.Rounded, Theme.typeSize)
        }
        Text {
            id: titleText
            anchors.left: symbol.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: root.homes.rowInset + 6
            anchors.verticalCenter: parent.verticalCenter
            text: row.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font: Theme.glassFont(Theme.Row, row.entry.selected ? Font.DemiBold : Font.Medium, -1, Theme.typeSize)
        }
    }

    // A row of the compact sidebar: the symbol, with the title as its tool
    // tip.
    component CompactRow: Item {
        id: row
        property SidebarRowView entry
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.homes.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.entry.title
        Accessible.selected: row.entry.selected
        Accessible.onPressAction: row.entry.choose()

        Text {
            x: root.homes.rowInset
            width: root.homes.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.entry.glyph
            textFormat: Text.PlainText
            color: Paper.ink
            font: Theme.glassFont(Theme.Row, Font.Medium, Theme.Rounded, Theme.typeSize)
        }
        KitToolTip {
            text: row.entry.toolTip
            shown: root.hoveredRow === row
            delay: Theme.toolTipDelay
        }
    }

    // The rows the sidebar's width shows: a home's, in the full sidebar
    // with its count or "new" at the right.
    readonly property Component homeKind: compact ? compactHome : wideHome
    Component {
        id: wideHome
        WideRow {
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
                // Under high contrast the soft ink reads too faint on the pill.
                color: Paper.highContrast ? Paper.ink : Paper.inkSoft
                font: Theme.glassFont(Theme.Row, home.entry.badgeIsCount ? Font.Normal : Font.DemiBold, -1, Theme.typeSize)
            }
        }
    }
    Component {
        id: compactHome
        CompactRow {
            required property SidebarRowView modelData
            entry: modelData
        }
    }
    // People's and Settings' row, for the loader's entry.
    component PlainRow: Loader {
        property SidebarRowView entry
        anchors.left: parent.left
        anchors.right: parent.right
        sourceComponent: root.compact ? compactPlain : widePlain
    }
    Component {
        id: widePlain
        WideRow {
            entry: parent.entry
        }
    }
    Component {
        id: compactPlain
        CompactRow {
            entry: parent.entry
        }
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
            opacity: !row || row.entry.selected ? 0
                   : root.pressedRow ? root.homes.pillOpacity * root.homes.pressOpacity
                   : root.homes.pillOpacity * root.homes.hoverOpacity
        }

        Column {
            id: list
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
            PlainRow {
                entry: root.homes.peopleRow
            }
        }

        // Settings, at the foot.
        PlainRow {
            id: foot
            anchors.bottom: parent.bottom
            entry: root.homes.settingsRow
        }
    }

    // The pointer over the rows, for all of them: the row under it shows
    // the hand and its fill; a press holds its row's fill wherever the
    // pointer goes, and chooses that row when let go over it.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.hoveredRow ? Qt.PointingHandCursor : Qt.ArrowCursor
        // The row at (x, y), or none.
        function rowAt(x, y) {
            const inList = mapToItem(list, x, y)
            let hit = list.childAt(inList.x, inList.y)
            const atFoot = mapToItem(foot, x, y)
            if (!hit && foot.contains(atFoot))
                hit = foot
            if (hit && hit.item !== undefined)
                hit = hit.item
            return hit && hit.entry !== undefined ? hit : null
        }
        onPositionChanged: mouse => root.hoveredRow = rowAt(mouse.x, mouse.y)
        onExited: root.hoveredRow = null
        onPressed: mouse => {
            root.pressedRow = rowAt(mouse.x, mouse.y)
            mouse.accepted = root.pressedRow !== null
        }
        onReleased: mouse => {
            const row = root.pressedRow
            root.pressedRow = null
            if (row && rowAt(mouse.x, mouse.y) === row)
                row.entry.choose()
        }
        onCanceled: root.pressedRow = null
    }
}
