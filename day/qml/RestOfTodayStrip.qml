import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The rest-of-today strip: a header line of what is left of the day that
// opens into today's remaining timeline and the line of what is due.
Item {
    id: root

    required property RestOfTodayStripModel strip
    readonly property var size: strip.layout

    // How far the strip is open, 0 to 1, on the change motion.
    property real openness: strip.expanded ? 1 : 0
    Behavior on openness {
        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
    }
    // The rows and the due line as the open strip last showed them: kept
    // while the strip closes (it clears them at once) and while the due
    // line fades out.
    property var keptRows: []
    property string keptDue: ""
    function keep() {
        if (strip.expanded) {
            keptRows = strip.rows
            if (strip.due !== "" || dueLine.opacity === 0)
                keptDue = strip.due
        } else if (openness === 0) {
            keptRows = []
            keptDue = ""
        }
    }
    Connections {
        target: root.strip
        function onChanged() { root.keep() }
    }
    Component.onCompleted: keep()
    onOpennessChanged: if (openness === 0) keep()

    implicitWidth: 360
    implicitHeight: stack.implicitHeight + 2 * size.padY
    Accessible.role: Accessible.Grouping
    Accessible.name: strip.title

    Rectangle {
        anchors.fill: parent
        radius: root.size.radius
        color: Theme.raisedFill
    }

    Column {
        id: stack
        x: root.size.padX
        y: root.size.padY
        width: root.width - 2 * root.size.padX

        T.AbstractButton {
            id: header
            objectName: "restOfTodayHeader"
            width: stack.width
            implicitHeight: line.implicitHeight
            hoverEnabled: true
            // The open state is read last, as the header's value.
            Accessible.name: root.strip.title + (root.strip.summary !== "" ? ", " + root.strip.summary : "")
                             + ", " + root.strip.state
            Accessible.description: root.strip.help
            C.ToolTip.visible: hovered
            C.ToolTip.text: root.strip.help
            C.ToolTip.delay: Theme.toolTipDelay
            background: null
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            contentItem: Item {
                Row {
                    id: line
                    width: parent.width
                    spacing: root.size.headerGap
                    Text {
                        id: icon
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.glyph(root.strip.symbol)
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: root.size.iconSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: title
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.strip.title
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pointSize: Theme.font(Theme.LabelStrongFont).pointSize
                        font.weight: Theme.font(Theme.LabelStrongFont).weight
                    }
                    Text {
                        objectName: "restOfTodaySummary"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, line.width - icon.width - title.width - chevron.width - 3 * line.spacing)
                        text: root.strip.summary
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.secondary
                        font.pointSize: Theme.font(Theme.CaptionFont).pointSize
                        font.weight: Theme.font(Theme.CaptionFont).weight
                    }
                    Text {
                        id: chevron
                        anchors.verticalCenter: parent.verticalCenter
                        text: Kit.glyph(root.strip.chevron)
                        textFormat: Text.PlainText
                        color: Theme.inkSecondary
                        font.pointSize: root.size.chevronSize * Theme.pointScale
                        font.weight: Font.DemiBold
                        rotation: root.strip.expanded ? 180 : 0
                        Behavior on rotation {
                            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                        }
                    }
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: root.strip.toggle()
        }

        // The open part: today's rows and, under them, what is due. It comes
        // and goes on the change motion (the spring, or the short ease under
        // reduce motion), fading as it moves in from the top edge, and what it
        // showed stays until it has gone.
        Item {
            id: drawer
            objectName: "restOfTodayOpenPart"
            width: stack.width
            visible: root.openness > 0
            enabled: root.strip.expanded
            clip: true
            height: openPart.implicitHeight * root.openness
            Column {
                id: openPart
                width: stack.width
                topPadding: root.size.openGap
                spacing: root.size.openGap
                y: -(1 - root.openness) * implicitHeight
                opacity: root.openness

                Column {
                    id: rows
                    objectName: "restOfTodayRows"
                    width: stack.width
                    Repeater {
                        model: root.keptRows
                        // Rows are keyed by position: one meeting can come twice.
                        Loader {
                            id: shown
                            required property var modelData
                            required property int index
                            objectName: "restOfTodayRow:" + modelData.kind
                            width: rows.width
                            sourceComponent: modelData.kind === "meeting" ? meetingRow
                                           : modelData.kind === "held" ? heldRow
                                           : modelData.kind === "block" ? blockRow : freeRow
                            Component {
                                id: meetingRow
                                TimelineRow { width: rows.width; row: shown.modelData; size: root.strip.rowLayout }
                            }
                            Component {
                                id: heldRow
                                HeldRow {
                                    width: rows.width
                                    row: shown.modelData
                                    size: root.strip.rowLayout
                                    onOpen: root.strip.openHeld(shown.index)
                                }
                            }
                            Component {
                                id: blockRow
                                BlockRow { width: rows.width; row: shown.modelData; size: root.strip.rowLayout }
                            }
                            Component {
                                id: freeRow
                                FreeRow { width: rows.width; row: shown.modelData.free }
                            }
                        }
                    }
                }

                // What is due, fading in and out on its own as it comes and
                // goes while the strip is open.
                Row {
                    id: dueLine
                    objectName: "restOfTodayDue"
                    visible: root.keptDue !== ""
                    width: stack.width
                    spacing: root.size.dueGap
                    opacity: root.strip.due !== "" || !root.strip.expanded ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
                    }
                    onOpacityChanged: if (opacity === 0) root.keep()
                    Text {
                        id: dueIcon
                        text: Kit.glyph(root.strip.dueSymbol)
                        textFormat: Text.PlainText
                        color: Paper.coral
                        font.pointSize: Theme.font(Theme.CaptionFont).pointSize
                    }
                    Text {
                        width: Math.max(0, stack.width - dueIcon.width - parent.spacing)
                        text: root.keptDue
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.coral
                        font.pointSize: Theme.font(Theme.CaptionFont).pointSize
                        font.weight: Theme.font(Theme.CaptionFont).weight
                    }
                }
            }
        }
    }
}
