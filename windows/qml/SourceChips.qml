import QtQuick
import QtQuick.Shapes
import Brenvix

// The row of source chips over the one-list window's list: "All", a chip
// per source with items or chosen, and a dashed "Set up" chip per source
// still to connect. The row scrolls sideways, without a scroll bar, when
// it is wider than the panel. Each chip's place key presses it.
Item {
    id: root
    required property SourceChipsModel chips

    implicitHeight: chips.chipHeight
    implicitWidth: row.width

    Accessible.role: Accessible.Grouping
    Accessible.name: chips.accessibleName

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        clip: true

        Row {
            id: row
            leftPadding: root.chips.rowPadding
            rightPadding: root.chips.rowPadding
            spacing: root.chips.chipSpacing
            height: parent.height

            Repeater {
                // By count, so that a change of the chips updates them in place.
                model: root.chips.chips.length
                delegate: Item {
                    id: chip
                    required property int index
                    readonly property var entry: root.chips.chips[index]
                    readonly property bool setUp: entry.kind === "setUp"

                    width: label.implicitWidth + 2 * root.chips.chipInset
                    height: root.chips.chipHeight
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

                    Accessible.role: Accessible.Button
                    Accessible.name: entry.title
                    Accessible.selected: entry.selected
                    Accessible.onPressAction: root.chips.activate(index)

                    // The chosen chip's capsule, which follows the choice.
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: root.chips.capsule
                        opacity: chip.entry.selected ? 1 : 0
                        Behavior on opacity {
                            NumberAnimation {
                                duration: Theme.changeDuration
                                easing.type: Theme.changeEasing
                            }
                        }
                    }

                    // The "Set up" chip's dashed outline.
                    Shape {
                        anchors.fill: parent
                        visible: chip.setUp
                        ShapePath {
                            strokeColor: Qt.alpha(Paper.inkSoft, root.chips.dashOpacity)
                            strokeWidth: 1
                            strokeStyle: ShapePath.DashLine
                            dashPattern: [root.chips.dash, root.chips.dash]
                            capStyle: ShapePath.FlatCap
                            fillColor: "transparent"
                            readonly property real r: (chip.height - 1) / 2
                            startX: 0.5 + r
                            startY: 0.5
                            PathLine { x: chip.width - 0.5 - (chip.height - 1) / 2; y: 0.5 }
                            PathArc {
                                x: chip.width - 0.5 - (chip.height - 1) / 2
                                y: chip.height - 0.5
                                radiusX: (chip.height - 1) / 2
                                radiusY: (chip.height - 1) / 2
                            }
                            PathLine { x: 0.5 + (chip.height - 1) / 2; y: chip.height - 0.5 }
                            PathArc {
                                x: 0.5 + (chip.height - 1) / 2
                                y: 0.5
                                radiusX: (chip.height - 1) / 2
                                radiusY: (chip.height - 1) / 2
                            }
                        }
                    }

                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: root.chips.labelSpacing
                        readonly property color ink: chip.setUp ? Paper.inkSoft
                                                   : chip.entry.selected ? root.chips.selectedInk : root.chips.ink
                        Text {
                            visible: text.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.entry.glyph
                            textFormat: Text.PlainText
                            color: label.ink
                            font.pointSize: root.chips.symbolSize * Theme.pointScale
                            font.weight: Font.DemiBold
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.entry.title
                            textFormat: Text.PlainText
                            color: label.ink
                            font: Theme.glassFont(root.chips.textType, chip.setUp ? Font.Medium : Font.DemiBold, -1, Theme.typeSize)
                        }
                        Text {
                            visible: text.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.entry.count
                            textFormat: Text.PlainText
                            color: label.ink
                            opacity: root.chips.countOpacity
                            font: Theme.glassFont(root.chips.textType, -1, -1, Theme.typeSize)
                        }
                    }

                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        onTapped: root.chips.activate(chip.index)
                    }
                    KitToolTip {
                        text: chip.entry.toolTip
                        shown: hover.hovered
                    }
                    Shortcut {
                        context: Qt.WindowShortcut
                        enabled: chip.entry.shortcut.length > 0 && root.visible
                        sequence: chip.entry.shortcut
                        onActivated: root.chips.activate(chip.index)
                    }
                }
            }
        }
    }

    Component.onCompleted: root.chips.shown = true
    Component.onDestruction: root.chips.shown = false
}
