import QtQuick
import Brenvix

// The app's logo: its mark in orange on a rounded tile going from deep blue
// to plum, `size` points square.
Rectangle {
    id: root
    property real size: 20

    width: size
    height: size
    radius: size * 0.28
    Accessible.ignored: true
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0.18, 0.21, 0.39, 1) }
        GradientStop { position: 1; color: Qt.rgba(0.56, 0.37, 0.53, 1) }
    }
    BrenvixMark {
        anchors.fill: parent
        anchors.margins: root.size * 0.2
        color: Qt.rgba(0.97, 0.51, 0.29, 1)
    }
}
