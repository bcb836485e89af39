import QtQuick
import Brenvix

// Still missing: the chip's drawing in both looks; until then a capsule.
Rectangle {
    id: root
    property string name
    property bool selected: false
    property bool glass: true
    signal toggled()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 10
    radius: height / 2
    color: selected ? Paper.sea : "transparent"
    border.color: Theme.hairline
    Text {
        id: label
        anchors.centerIn: parent
        text: root.name
        textFormat: Text.PlainText
        color: root.selected ? "white" : Paper.ink
    }
    TapHandler { onTapped: root.toggled() }
}
