import QtQuick
import QtQuick.Templates as T
import Brenvix

// One free stretch of a day timeline: its start, the rail with an open ring,
// "Free until …" with the length on a pill, and what the plan clears here
// (a button to the first item when the host can open one) or that the time
// is the user's own. `row` is a free row's map (freeRowMap).
Item {
    id: root

    property var row
    readonly property var size: row.layout
    // Opens an item by its id; the planned label is a button only when the
    // row names one to open.
    signal open(string id)

    implicitHeight: Math.max(timeText.implicitHeight, content.implicitHeight + root.row.gapBelow)
    implicitWidth: size.timeColumn + size.rail + 2 * size.columnGap + content.implicitWidth

    Accessible.role: Accessible.StaticText
    Accessible.name: row.spoken

    Text {
        id: timeText
        width: root.size.timeColumn
        horizontalAlignment: Text.AlignRight
        text: root.row.time
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: root.size.timeSize * Theme.pointScale
        Accessible.ignored: true
    }

    Item {
        id: rail
        x: root.size.timeColumn + root.size.columnGap
        width: root.size.rail
        height: root.height
        Rectangle {
            id: ring
            objectName: "freeRing"
            anchors.horizontalCenter: parent.horizontalCenter
            y: (timeText.implicitHeight - height) / 2
            width: root.size.ring
            height: width
            radius: width / 2
            color: "transparent"
            border.width: root.size.ringBorder
            border.color: Qt.rgba(Paper.seaglass.r, Paper.seaglass.g, Paper.seaglass.b, root.size.ringOpacity)
        }
        Rectangle {
            objectName: "freeRailLine"
            visible: root.row.line
            anchors.horizontalCenter: parent.horizontalCenter
            y: ring.y + ring.height
            width: root.size.line
            height: Math.max(0, parent.height - y)
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.lineOpacity)
        }
    }

    Column {
        id: content
        x: rail.x + rail.width + root.size.columnGap
        width: Math.max(0, root.width - x)
        spacing: root.size.partGap

        Item {
            id: header
            readonly property bool side: title.implicitWidth + root.size.headerGap + pill.implicitWidth <= content.width
            width: content.width
            implicitHeight: side ? Math.max(title.height, pill.height)
                                 : title.height + root.size.pillUnder + pill.height
            Text {
                id: title
                width: Math.min(implicitWidth, content.width)
                y: header.side ? (header.implicitHeight - height) / 2 : 0
                text: root.row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.secondary
                font.pointSize: root.size.titleSize * Theme.pointScale
                Accessible.ignored: true
            }
            Rectangle {
                id: pill
                x: header.side ? title.width + root.size.headerGap : 0
                y: header.side ? (header.implicitHeight - height) / 2 : title.height + root.size.pillUnder
                implicitWidth: pillText.implicitWidth + 2 * root.size.pillPadX
                implicitHeight: pillText.implicitHeight + 2 * root.size.pillPadY
                width: implicitWidth
                height: implicitHeight
                radius: height / 2
                color: Qt.rgba(Paper.seaglass.r, Paper.seaglass.g, Paper.seaglass.b, root.size.pillOpacity)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: root.row.length
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    color: Paper.kelp
                    font.pointSize: Theme.font(Theme.TinyMediumFont).pointSize
                    font.weight: Theme.font(Theme.TinyMediumFont).weight
                    Accessible.ignored: true
                }
            }
        }

        T.AbstractButton {
            id: planned
            objectName: "freePlanned"
            visible: root.row.planned !== ""
            enabled: root.row.opens !== ""
            width: Math.min(implicitWidth, content.width)
            implicitWidth: plannedLabel.implicitWidth + 2 * root.size.plannedPadX
            implicitHeight: plannedLabel.implicitHeight + 2 * root.size.plannedPadY
            hoverEnabled: enabled
            Accessible.name: root.row.planned
            Accessible.description: root.row.openHelp
            T.ToolTip.visible: enabled && hovered
            T.ToolTip.text: root.row.openHelp
            T.ToolTip.delay: Theme.toolTipDelay
            background: Rectangle {
                radius: root.size.plannedRadius
                color: Qt.rgba(Paper.seaglass.r, Paper.seaglass.g, Paper.seaglass.b, root.size.plannedOpacity)
            }
            contentItem: Item {
                implicitWidth: plannedLabel.implicitWidth
                implicitHeight: plannedLabel.implicitHeight
                Row {
                    id: plannedLabel
                    x: root.size.plannedPadX
                    y: root.size.plannedPadY
                    spacing: root.size.plannedIconGap
                    width: Math.min(implicitWidth, planned.width - 2 * root.size.plannedPadX)
                    Text {
                        id: plannedIcon
                        anchors.baseline: plannedText.baseline
                        text: Kit.glyph(root.size.plannedSymbol)
                        textFormat: Text.PlainText
                        color: Paper.kelp
                        font.pointSize: root.size.plannedIconSize * Theme.pointScale
                        font.weight: Font.DemiBold
                    }
                    Text {
                        id: plannedText
                        width: Math.min(implicitWidth, content.width - 2 * root.size.plannedPadX
                                        - plannedIcon.implicitWidth - root.size.plannedIconGap)
                        text: root.row.planned
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Paper.kelp
                        font.pointSize: root.size.plannedSize * Theme.pointScale
                        font.weight: Font.Medium
                    }
                }
            }
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            HoverHandler { enabled: planned.enabled; cursorShape: Qt.PointingHandCursor }
            onClicked: root.open(root.row.opens)
        }

        Text {
            objectName: "freeYours"
            visible: root.row.yoursLine !== ""
            width: content.width
            text: root.row.yoursLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.inkSecondary
            font.pointSize: root.size.yoursSize * Theme.pointScale
        }
    }
}
