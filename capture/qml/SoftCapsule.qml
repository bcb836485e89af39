import QtQuick
import QtQuick.Templates as T
import Brenvix

// A card's soft capsule button: words in the card's ink on a faint capsule
// of it; 9 of side padding below a height of 26, else 14.
//   SoftCapsule { title: ...; ink: ...; height: 22; size: 11.5; onClicked: ... }
T.AbstractButton {
    id: root
    property string title
    property color ink: "#ffffff"
    property real size: 12.5
    property bool wide: false
    readonly property real sidePadding: height < 26 ? 9 : 14

    implicitWidth: wide ? (parent ? parent.width : label.implicitWidth + 2 * sidePadding)
                        : label.implicitWidth + 2 * sidePadding
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: title

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, root.down ? 0.2 : 0.12)
    }
    contentItem: Text {
        id: label
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.ink
        font.pointSize: root.size * Theme.pointScale
        font.weight: Font.DemiBold
    }
}
