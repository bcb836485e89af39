import QtQuick
import QtQuick.Templates as T
import Brenvix

// The day section's working-day bar: what is left of the day (its digits
// large, rolling down as they change) with the day's two times at the
// trailing end, and under them the track filled from dusk to sea with a
// ringed dot at the present moment.
Column {
    id: root

    required property DayBarModel view
    readonly property var size: view.layout

    spacing: size.spacing
    Accessible.role: Accessible.ProgressBar
    Accessible.name: view.spoken
    T.ToolTip.visible: hover.hovered
    T.ToolTip.text: view.tooltip
    T.ToolTip.delay: Theme.toolTipDelay

    HoverHandler { id: hover }

    Item {
        width: root.width
        height: Math.max(remaining.height, range.y + range.height)
        Accessible.ignored: true

        FontMetrics {
            id: digits
            font.pointSize: root.size.digitsSize * Theme.pointScale
            font.weight: Font.Bold
        }

        Row {
            id: remaining
            property real roll: 0
            height: digits.height
            transform: Translate { y: remaining.roll }
            Repeater {
                model: root.view.pieces
                delegate: Text {
                    required property var modelData
                    // On the first text baseline of the row.
                    y: digits.ascent - baselineOffset
                    text: modelData.text
                    textFormat: Text.PlainText
                    color: Paper[modelData.ink]
                    font.pointSize: modelData.size * Theme.pointScale
                    font.weight: modelData.weight
                }
            }
        }
        NumberAnimation {
            id: rollDown
            target: remaining
            property: "roll"
            from: -remaining.height / 4
            to: 0
            duration: Theme.changeDuration
            easing.type: Theme.changeEasing
        }
        // The words change: the new digits roll down into place. The first
        // words the bar is given come in still.
        property string words: root.view ? root.view.words : ""
        property string rolledFrom: ""
        onWordsChanged: {
            if (rolledFrom !== "")
                rollDown.restart()
            rolledFrom = words
        }
        Component.onCompleted: rolledFrom = words

        Text {
            id: range
            anchors.right: parent.right
            y: digits.ascent - baselineOffset
            width: Math.min(implicitWidth, Math.max(0, parent.width - remaining.width - root.size.headerSpacing))
            text: root.view.timeRange
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Paper.inkSoft
            font: Theme.glassFont(root.size.timeRangeType, Font.Normal, -1, Theme.typeSize)
        }
    }

    DayTrack {
        objectName: "dayBar"
        width: root.width
        height: root.size.barHeight
        fillWidth: root.view.fillWidth(width)
        dotOffset: root.view.dotOffset(width)
        trackHeight: root.size.trackHeight
        trackColor: Paper.stone
        fillFrom: Qt.rgba(Paper.dusk.r, Paper.dusk.g, Paper.dusk.b, root.size.fillFromOpacity)
        fillTo: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.fillToOpacity)
        dot: root.size.dot
        dotColor: Paper.card
        ring: root.size.ring
        ringColor: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.ringOpacity)
    }
}
