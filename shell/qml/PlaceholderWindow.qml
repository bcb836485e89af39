import QtQuick
import Brenvix

// A window whose content is still to come: its title and a line saying what
// it will hold.
Window {
    id: root
    required property WindowScene scene

    title: scene.title
    color: Paper.listOpaqueSurface

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * root.scene.margin
        spacing: root.scene.margin / 2

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.scene.title
            textFormat: Text.PlainText
            color: Paper.ink
            font.pixelSize: root.scene.titleSize
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: root.scene.line
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pixelSize: root.scene.textSize
        }
    }
}
