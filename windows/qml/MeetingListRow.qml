import QtQuick
import Brenvix

// A plain meeting line: a red dot while notes are taken, the title, the
// trailing words, and an optional second line (the line left under the
// title). A click runs `action`.
Item {
    id: root
    property string title
    property bool selected: false
    property bool recording: false
    property string secondLine
    property string trailing
    // Its words' strong and soft ink: the paper's, or the sky's where the
    // row lies on the sky.
    property color ink: Paper.ink
    property color inkSoft: Paper.inkSoft
    signal action()

    MeetingRowLook { id: look }

    implicitHeight: column.height + 2 * look.fullInset
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: root.action()

    Rectangle {
        anchors.fill: parent
        radius: look.radius
        color: Paper.inkSoft
        opacity: root.selected ? look.selectedOpacity : 0
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    MouseArea {
        anchors.fill: parent
        onClicked: root.action()
    }

    Column {
        id: column
        x: look.listSideInset
        y: look.fullInset
        width: root.width - 2 * look.listSideInset
        spacing: 2
        Item {
            width: parent.width
            height: titleText.implicitHeight
            Rectangle {
                id: dot
                visible: root.recording
                anchors.verticalCenter: parent.verticalCenter
                width: root.recording ? look.dotSize : 0
                height: look.dotSize
                radius: look.dotSize / 2
                color: look.recordingRed
                Accessible.role: Accessible.StaticText
                Accessible.name: look.recordingLabel
            }
            Text {
                id: titleText
                anchors.left: dot.right
                anchors.leftMargin: root.recording ? 8 : 0
                anchors.right: trailingText.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.ink
                font.pointSize: look.titleSize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            Text {
                id: trailingText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.trailing
                textFormat: Text.PlainText
                color: root.inkSoft
                font.pointSize: look.smallSize * Theme.pointScale
            }
        }
        Text {
            width: parent.width
            visible: root.secondLine.length > 0
            text: root.secondLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.inkSoft
            font.pointSize: look.smallSize * Theme.pointScale
        }
    }
}
