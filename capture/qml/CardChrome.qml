import QtQuick
import Brenvix

// The floating card of the top-of-screen panel, for a screen without a
// notch to grow from: its content 340 wide on a rounded glass tint that
// follows the sky (dark at dusk and at night, white otherwise) with a fine
// light border; square and opaque where the window cannot be see-through.
//   CardChrome { dark: <sky is dark>; opaque: <no compositor>; <content> }
Item {
    id: root
    property bool dark: false
    property bool opaque: false
    // The words' colour on this tint.
    readonly property color ink: dark ? "#ffffff" : "#000000"
    default property alias content: inner.data

    implicitWidth: 340
    implicitHeight: inner.height + 24

    Rectangle {
        anchors.fill: parent
        radius: root.opaque ? 0 : 18
        color: root.dark ? Qt.rgba(22 / 255, 28 / 255, 34 / 255, root.opaque ? 1 : 0.78)
                         : Qt.rgba(1, 1, 1, root.opaque ? 1 : 0.78)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, root.dark ? 0.10 : 0.45)
    }
    Item {
        id: inner
        x: 12
        y: 12
        width: parent.width - 24
        height: childrenRect.height
    }
}
