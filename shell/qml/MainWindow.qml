import QtQuick
import Brenvix

// The main window. Still missing: its full layout; for now the titles of
// what needs the user, one a row.
Window {
    id: root
    required property WindowScene scene

    title: scene.title
    color: Paper.listOpaqueSurface

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    MainMenuBar { id: menuBar; width: parent.width }

    ListView {
        anchors.fill: parent
        anchors.margins: root.scene.margin
        anchors.topMargin: menuBar.height + root.scene.margin
        model: root.scene.needsYou
        delegate: Text {
            required property string title
            width: ListView.view.width
            height: root.scene.rowHeight
            text: title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: Paper.ink
            font.pixelSize: root.scene.textSize
        }
    }

    Text {
        anchors.centerIn: parent
        visible: root.scene.needsYou.empty
        text: root.scene.emptyText
        textFormat: Text.PlainText
        color: Paper.inkFaint
        font.pixelSize: root.scene.textSize
    }
}
