import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// After a close: "Done for today · back at 8:45" with an Undo, on a capsule
// of card glass.
Item {
    id: root

    property DoneForTodayView view
    readonly property var size: view.layout

    implicitWidth: line.implicitWidth + 2 * size.linePadSide
    implicitHeight: line.implicitHeight + 2 * size.linePadTop

    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Card
        radius: height / 2
    }
    // Painted as every card is, inside the edge: the scene graph's own
    // rectangle loses a half-point border on the trailing and bottom edges
    // where the software renderer draws it.
    CardSurface {
        anchors.fill: parent
        radii: [height / 2]
        borderWidth: root.size.borderWidth
        border: Paper.rule
    }
    Row {
        id: line
        anchors.centerIn: parent
        spacing: root.size.lineGap
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.view.lineText
            textFormat: Text.PlainText
            color: Paper.inkSoft
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        T.AbstractButton {
            objectName: "dayClosedUndo"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: undoLabel.implicitWidth
            implicitHeight: undoLabel.implicitHeight
            hoverEnabled: true
            Accessible.name: root.view.undoText
            Accessible.description: root.view.undoHelp
            C.ToolTip.visible: hovered
            C.ToolTip.text: root.view.undoHelp
            C.ToolTip.delay: root.size.helpDelay
            contentItem: Text {
                id: undoLabel
                text: root.view.undoText
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: Theme.captionSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: root.view.undo()
        }
    }
}
