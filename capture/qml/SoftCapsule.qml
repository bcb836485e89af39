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
    // The faint capsule and the words' strength (a card's corner buttons
    // draw softer than its titled capsules).
    property real fillOpacity: 0.12
    property real inkOpacity: 1
    readonly property real sidePadding: height < 26 ? 9 : 14

    implicitWidth: wide ? (parent ? parent.width : label.implicitWidth + 2 * sidePadding)
                        : label.implicitWidth + 2 * sidePadding
    implicitHeight: 26
    hoverEnabled: true
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: title

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, root.down ? root.fillOpacity + 0.08 : root.fillOpacity)
    }
    contentItem: Text {
        id: label
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.ink
        opacity: root.inkOpacity
        font.pointSize: root.size * Theme.pointScale
        font.weight: Font.DemiBold
    }
}
