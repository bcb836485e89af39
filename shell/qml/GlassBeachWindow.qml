import QtQuick
import Brenvix

// The glass look's beach when nothing is open beside the list: a clear area
// over the window's sea and sand, with a hint pill at its foot that says how
// to open something here (or that the first inbox is being read). No bottle
// lies on the sand yet: none is ever picked.
Item {
    id: root

    required property MainWindowState view
    property bool readingBottle: false
    readonly property var look: view.beachHintLook

    Item {
        id: pill
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.look.below
        width: Math.min(hint.implicitWidth + 2 * root.look.padX, root.width - 2 * root.look.side)
        height: hint.implicitHeight + 2 * root.look.padY
        opacity: root.view.beachHint !== "" ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: Theme.changeDuration; easing.type: Theme.changeEasing }
        }

        GlassSurface {
            anchors.fill: parent
            kind: GlassSurface.Card
            radius: height / 2
        }
        Text {
            id: hint
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 2 * root.look.padX)
            text: root.view.beachHint
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideMiddle
            color: Paper.inkSoft
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
