import QtQuick
import QtQuick.Templates as T
import Brenvix

// A card's strong capsule button: in the dark scheme black words on white,
// in the light one white on black; `wide` fills the row.
//   PrimaryCapsule { title: ...; dark: true; height: 26; onClicked: ... }
T.AbstractButton {
    id: root
    property string title
    // Drawn on a dark ground (a black notch, a dark tint).
    required property bool dark
    property bool wide: false

    implicitWidth: wide ? (parent ? parent.width : label.implicitWidth + 28) : label.implicitWidth + 28
    implicitHeight: 26
    hoverEnabled: true
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    Accessible.name: title

    background: Rectangle {
        radius: height / 2
        color: root.dark ? "#ffffff" : "#000000"
        opacity: root.down ? 0.85 : 1
    }
    contentItem: Text {
        id: label
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.dark ? "#000000" : "#ffffff"
        font.pointSize: 12.5 * Theme.pointScale
        font.weight: Font.DemiBold
    }
}
