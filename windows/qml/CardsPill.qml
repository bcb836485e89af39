import QtQuick
import Brenvix

// A pill button in a cards page's header: the title in the ink on a faint
// wash of it, darker while hovered or pressed.
Rectangle {
    id: root
    property string text
    signal clicked()

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 11
    radius: height / 2
    color: Qt.rgba(Paper.ink.r, Paper.ink.g, Paper.ink.b, tap.pressed ? 0.16 : hover.hovered ? 0.11 : 0.07)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: root.clicked()

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        textFormat: Text.PlainText
        color: Paper.ink
        font.weight: Font.DemiBold
        font.pointSize: 13 * Theme.pointScale
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
}
