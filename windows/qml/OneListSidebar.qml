import QtQuick
import Brenvix

// The one-list window's sidebar of places on a glass surface: the ask
// button, Today, People, Meetings and Zozazo at the top, Voice typing and
// Heads-up at the bottom, a divider and Settings. A highlight slides behind
// the selected place. In the compact sidebar only the symbols show, with
// the titles as tool tips.
Item {
    id: root
    required property OneListSidebarModel sidebar
    // Drawn at the 60-point width.
    property bool compact: false
    property bool settled: false

    Binding {
        target: root.sidebar
        property: "compact"
        value: root.compact
    }

    // The surface, inside the window's margins.
    Item {
        id: surface
        anchors.fill: parent
        anchors.topMargin: root.sidebar.outerTop
        anchors.leftMargin: root.sidebar.outerLeading
        anchors.rightMargin: root.sidebar.outerTrailing
        anchors.bottomMargin: root.sidebar.outerBottom

        GlassSurface {
            anchors.fill: parent
            kind: GlassSurface.Row
            radius: root.sidebar.surfaceRadius
        }
    }

    component PlaceRow: Item {
        id: row
        required property var entry
        width: stack.width
        height: root.sidebar.rowHeight

        Accessible.role: Accessible.Button
        Accessible.name: row.entry.accessibleName
        Accessible.selected: row.entry.selected
        Accessible.onPressAction: root.sidebar.choose(row.entry.key)

        Text {
            id: symbol
            x: root.sidebar.rowInset
            width: root.sidebar.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: row.entry.glyph
            textFormat: Text.PlainText
            color: Paper.ink
            font.pointSize: root.sidebar.symbolSize * Theme.pointScale
            font.weight: Font.Medium
        }
        Text {
            anchors.left: symbol.right
            anchors.leftMargin: root.sidebar.rowGap
            anchors.right: badge.left
            anchors.rightMargin: root.sidebar.rowGap
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact
            text: row.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.ink
            font: Theme.glassFont(root.sidebar.titleType, row.entry.selected ? Font.DemiBold : Font.Medium, -1, Theme.typeSize)
        }
        Text {
            id: badge
            anchors.right: parent.right
            anchors.rightMargin: root.sidebar.rowInset
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.compact && text.length > 0
            text: row.entry.badge
            textFormat: Text.PlainText
            // Under high contrast the soft ink reads too faint on the
            // highlight.
            color: Paper.highContrast ? Paper.ink : Paper.inkSoft
            font: Theme.glassFont(root.sidebar.badgeType, -1, -1, Theme.typeSize)
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: root.sidebar.choose(row.entry.key)
        }
        KitToolTip {
            text: row.entry.toolTip
            shown: hover.hovered
        }
        Shortcut {
            context: Qt.WindowShortcut
            enabled: row.entry.shortcut.length > 0 && root.visible
            sequence: row.entry.shortcut
            onActivated: root.sidebar.choose(row.entry.key)
        }
    }

    Item {
        id: stack
        anchors.fill: surface
        anchors.topMargin: root.sidebar.innerVertical
        anchors.bottomMargin: root.sidebar.innerVertical
        anchors.leftMargin: root.sidebar.innerSides
        anchors.rightMargin: root.sidebar.innerSides

        // The highlight behind the selected place; it slides from place
        // to place.
        Rectangle {
            id: highlight
            readonly property int topIndex: root.selectedIndex(root.sidebar.topRows)
            readonly property int bottomIndex: root.selectedIndex(root.sidebar.bottomRows)
            readonly property real step: root.sidebar.rowHeight + root.sidebar.spacing
            width: stack.width
            height: root.sidebar.rowHeight
            radius: root.sidebar.rowRadius
            color: Paper.inkSoft
            opacity: topIndex >= 0 || bottomIndex >= 0 ? root.sidebar.highlightOpacity : 0
            y: topIndex >= 0 ? topColumn.y + topIndex * step : bottomIndex >= 0 ? bottomColumn.y + bottomIndex * step : 0
            // Slides once the first places are in.
            Behavior on y {
                enabled: root.settled
                NumberAnimation {
                    duration: Theme.changeDuration
                    easing.type: Theme.changeEasing
                }
            }
        }

        // The ask button.
        Item {
            id: ask
            width: parent.width
            height: root.sidebar.askHeight

            Accessible.role: Accessible.Button
            Accessible.name: root.sidebar.askTitle
            Accessible.selected: root.sidebar.askOpen
            Accessible.onPressAction: root.sidebar.toggleAsk()

            Rectangle {
                anchors.fill: parent
                radius: root.sidebar.rowRadius
                color: Paper.ink
                opacity: root.sidebar.askFillOpacity
            }
            Row {
                id: askLabel
                x: root.compact ? (parent.width - width) / 2 : root.sidebar.rowInset
                width: root.compact ? implicitWidth : parent.width - 2 * root.sidebar.rowInset
                anchors.verticalCenter: parent.verticalCenter
                spacing: root.sidebar.askGap
                readonly property color ink: root.sidebar.askOpen ? Paper.ink : Paper.inkSoft
                Text {
                    id: askSymbol
                    width: root.compact ? root.sidebar.symbolWidth : implicitWidth
                    horizontalAlignment: Text.AlignHCenter
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sidebar.askGlyph
                    textFormat: Text.PlainText
                    color: askLabel.ink
                    font.pointSize: root.sidebar.askSymbolSize * Theme.pointScale
                    font.weight: Font.Medium
                }
                Text {
                    visible: !root.compact
                    width: askLabel.width - askSymbol.width - askKey.width - 2 * askLabel.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sidebar.askTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: askLabel.ink
                    font: Theme.glassFont(root.sidebar.askTitleType, -1, -1, Theme.typeSize)
                }
                Text {
                    id: askKey
                    visible: !root.compact
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.sidebar.askKey
                    textFormat: Text.PlainText
                    color: Paper.inkFaint
                    font: Theme.glassFont(root.sidebar.badgeType, -1, -1, Theme.typeSize)
                }
            }
            HoverHandler {
                id: askHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                onTapped: root.sidebar.toggleAsk()
            }
            KitToolTip {
                text: root.sidebar.askToolTip
                shown: askHover.hovered
            }
        }

        Column {
            id: topColumn
            y: ask.height + root.sidebar.askSpace
            width: parent.width
            spacing: root.sidebar.spacing
            Repeater {
                // By count, so that a change of the rows updates them in place.
                model: root.sidebar.topRows.length
                delegate: PlaceRow {
                    required property int index
                    entry: root.sidebar.topRows[index]
                }
            }
        }

        Column {
            id: bottomColumn
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: root.sidebar.spacing
            Repeater {
                model: root.sidebar.bottomRows.length
                delegate: PlaceRow {
                    required property int index
                    entry: root.sidebar.bottomRows[index]
                }
            }
            Item {
                width: parent.width
                height: 1 + 2 * root.sidebar.dividerSpace
                Rectangle {
                    x: root.sidebar.rowInset
                    y: root.sidebar.dividerSpace
                    width: parent.width - 2 * root.sidebar.rowInset
                    height: 1
                    color: Paper.inkSoft
                    opacity: root.sidebar.dividerOpacity
                }
            }
            PlaceRow {
                entry: root.sidebar.settingsRow
            }
        }
    }

    // The selected row among `rows`, or -1.
    function selectedIndex(rows) {
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].selected)
                return i
        }
        return -1
    }

    Component.onCompleted: {
        root.sidebar.shown = true
        root.settled = true
    }
    Component.onDestruction: root.sidebar.shown = false
}
