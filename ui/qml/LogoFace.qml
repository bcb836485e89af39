import QtQuick
import Brenvix

// A source's logo centred in a square frame of `size`, filling part of it.
Item {
    id: root

    property string asset
    property bool ink: false
    property real size: 40

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    SourceLogo {
        anchors.centerIn: parent
        asset: root.asset
        ink: root.ink
        size: root.size * faceShare
    }
}
