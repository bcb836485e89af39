import QtQuick
import Brenvix

// The compact list's one line for a card: who it is from and what it is
// about, washed while selected. A tap focuses and opens it.
Item {
    id: root
    property string name
    property string title
    property bool selected: false
    property bool chosen: false
    signal tapped()

    implicitHeight: words.implicitHeight + 12
    Accessible.role: Accessible.Button
    Accessible.name: name + ", " + title
    Accessible.onPressAction: root.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: root.selected ? Theme.subtleFill : hover.hovered ? Theme.hoverWash : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing } }
    }
    Row {
        id: words
        x: 10
        width: root.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Text {
            id: who
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, words.width * 0.4)
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            width: words.width - who.width - words.spacing
            color: Theme.secondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: root.tapped() }
}
