import QtQuick
import Brenvix

// The working-day bar: a faint track from the start of the day to wind-down,
// its run part filled from dusk to sea, a dot at the present moment, and
// under it the start time, the status and the wind-down time.
Column {
    id: root

    property DayProgressView view
    readonly property var size: view.layout

    spacing: size.spacing
    Accessible.role: Accessible.ProgressBar
    Accessible.name: view.spoken

    DayTrack {
        id: bar
        objectName: "dayBar"
        width: root.width
        height: root.size.barHeight
        fillWidth: root.view.fillWidth(width)
        dotOffset: root.view.dotOffset(width)
        trackHeight: root.size.trackHeight
        trackColor: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.size.trackOpacity)
        fillFrom: Paper.dusk
        fillTo: Paper.sea
        dot: root.size.dot
        dotColor: Paper.sea
        ring: root.size.dotBorder
        ringColor: Theme.windowPaper
    }

    Item {
        width: root.width
        height: Math.max(startText.implicitHeight, status.implicitHeight)
        Accessible.ignored: true
        Text {
            id: startText
            text: root.view.startText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: root.size.textSize * Theme.pointScale
            font.weight: Font.Medium
        }
        Text {
            id: status
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.view.status
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: root.size.textSize * Theme.pointScale
            font.weight: Font.Medium
        }
        Text {
            anchors.right: parent.right
            text: root.view.endText
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: root.size.textSize * Theme.pointScale
            font.weight: Font.Medium
        }
    }
}
