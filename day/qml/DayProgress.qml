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

    Item {
        id: bar
        objectName: "dayBar"
        width: root.width
        height: root.size.barHeight
        Accessible.ignored: true

        Rectangle {
            objectName: "dayTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: root.size.trackHeight
            radius: height / 2
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.size.trackOpacity)
        }
        Rectangle {
            objectName: "dayFill"
            anchors.verticalCenter: parent.verticalCenter
            width: root.view.fillWidth(bar.width)
            height: root.size.trackHeight
            radius: height / 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Paper.dusk }
                GradientStop { position: 1; color: Paper.sea }
            }
        }
        Rectangle {
            objectName: "dayDot"
            anchors.verticalCenter: parent.verticalCenter
            x: root.view.dotOffset(bar.width)
            width: root.size.dot
            height: width
            radius: width / 2
            color: Paper.sea
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: root.size.dotBorder
                border.color: Theme.windowPaper
            }
        }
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
