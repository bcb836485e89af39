import QtQuick
import QtQuick.Shapes
import Brenvix

// One cell of the tray's rail: a connector above the dot, the dot, and a
// connector below it down to the foot of the row. A connector that is off
// keeps its room, clear. The dot is a ring (past), a larger filled circle
// (now), a dashed ring (ahead) or a filled circle in the state's colour.
//   ThenRail { view: tray.view; dot: "past"; above: false; below: true; height: row.height }
Item {
    id: root

    required property ThenTrayView view
    property string dot: "past"
    property bool above: false
    property bool below: false

    readonly property real dotSize: dot === "now" ? view.nowDotSize : view.dotSize
    readonly property color connectorColor: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, view.connectorOpacity)

    implicitWidth: view.railWidth
    implicitHeight: view.connectorTop + dotSize
    Accessible.ignored: true

    Rectangle {
        objectName: "railTop"
        x: (root.width - width) / 2
        width: root.view.connectorWidth
        height: root.view.connectorTop
        color: root.above ? root.connectorColor : "transparent"
    }

    Item {
        id: dotCell
        x: (root.width - width) / 2
        y: root.view.connectorTop
        width: root.dotSize
        height: root.dotSize

        // The filled dots.
        Rectangle {
            visible: root.dot !== "past" && root.dot !== "ahead"
            anchors.fill: parent
            radius: width / 2
            color: root.dot === "done" ? Paper.kelp : root.dot === "failed" ? Paper.coral : Paper.sea
        }
        // The ring of a past entry, stroked inside its frame.
        Rectangle {
            visible: root.dot === "past"
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: root.view.ringWidth
            border.color: Paper.sea
        }
        // The dashed ring of a step ahead, made only for one; Qt counts dashes in line widths.
        Loader {
            active: root.dot === "ahead"
            anchors.fill: parent
            sourceComponent: Shape {
                antialiasing: true
                ShapePath {
                    strokeColor: Paper.kelp
                    strokeWidth: root.view.ringWidth
                    fillColor: "transparent"
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [root.view.dashOn / root.view.ringWidth, root.view.dashOff / root.view.ringWidth]
                    dashOffset: 0
                    capStyle: ShapePath.FlatCap
                    joinStyle: ShapePath.MiterJoin
                    miterLimit: 10
                    PathAngleArc {
                        centerX: dotCell.width / 2
                        centerY: dotCell.height / 2
                        radiusX: (dotCell.width - root.view.ringWidth) / 2
                        radiusY: (dotCell.height - root.view.ringWidth) / 2
                        startAngle: -90
                        sweepAngle: 360
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "railBottom"
        x: (root.width - width) / 2
        y: dotCell.y + dotCell.height
        width: root.view.connectorWidth
        height: Math.max(0, root.height - y)
        color: root.below ? root.connectorColor : "transparent"
    }
}
