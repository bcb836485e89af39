import QtQuick
import Brenvix

// The frame every row of a day timeline shares: the start time in its
// column, the spine with the row's marker and the line down to the next
// row (none on the last), and the content with its gap below. `marker`
// picks the marker: "next" (filled sea), "meeting" (a faint sea ring),
// "held" (a sea square) or "block" (an outlined square).
Item {
    id: root

    property var row
    property var size
    property string marker: "meeting"
    property bool strongTime: false
    property int timeWeight: Font.Medium
    property color timeColor: Theme.secondary
    default property alias content: body.data

    implicitHeight: Math.max(timeText.y + timeText.implicitHeight,
                             body.childrenRect.height + (row.isLast ? 0 : size.gapBelow))
    Accessible.role: Accessible.StaticText
    Accessible.name: row.spoken

    Text {
        id: timeText
        y: root.size.timeTop
        width: root.size.timeColumn
        horizontalAlignment: Text.AlignRight
        text: root.row.time
        textFormat: Text.PlainText
        color: root.timeColor
        font.pointSize: root.size.timeSize * Theme.pointScale
        font.weight: root.timeWeight
        Accessible.ignored: true
    }
    Item {
        id: spine
        x: root.size.timeColumn + root.size.rowGap
        width: root.size.spine
        height: root.height
        Rectangle {
            id: mark
            anchors.horizontalCenter: parent.horizontalCenter
            y: root.size.markerTop
            width: root.size.marker
            height: width
            radius: root.marker === "next" || root.marker === "meeting" ? width / 2 : root.size.squareRadius
            color: root.marker === "next" ? Paper.sea
                 : root.marker === "held" ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.heldOpacity)
                 : "transparent"
            border.width: root.marker === "block" ? root.size.blockBorder
                        : root.marker === "held" ? 0 : root.size.markerRing
            border.color: root.marker === "next" ? Paper.sea
                        : root.marker === "block"
                          ? Qt.rgba(Theme.inkSecondary.r, Theme.inkSecondary.g, Theme.inkSecondary.b, root.size.blockOpacity)
                          : Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.ringOpacity)
        }
        Rectangle {
            objectName: "timelineLine"
            visible: !root.row.isLast
            anchors.horizontalCenter: parent.horizontalCenter
            y: mark.y + mark.height + root.size.lineBelowMarker
            width: root.size.line
            height: Math.max(0, parent.height - y)
            color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.lineOpacity)
        }
    }
    Item {
        id: body
        x: spine.x + spine.width + root.size.rowGap
        width: Math.max(0, root.width - x)
        height: childrenRect.height
    }
}
