import QtQuick
import QtQuick.Controls.Basic

// The widget's window content: the entry, its size menu on a right click,
// and moving the window by dragging it.
Item {
    id: frame
    required property var entry
    required property var menu
    signal opened(string link)
    signal familyChosen(string family)
    signal closeAsked()
    width: entry.width
    height: entry.height

    UpNextEntryView {
        entry: frame.entry
        onOpened: link => frame.opened(link)
    }
    DragHandler {
        target: null
        onActiveChanged: if (active) frame.Window.window.startSystemMove()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: mouse => sizeMenu.popup(mouse.x, mouse.y)
    }
    Menu {
        id: sizeMenu
        Repeater {
            model: frame.menu.families
            delegate: MenuItem {
                required property var modelData
                text: modelData.text
                checkable: true
                checked: modelData.checked
                onTriggered: frame.familyChosen(modelData.family)
            }
        }
        MenuSeparator {}
        MenuItem {
            text: frame.menu.close
            onTriggered: frame.closeAsked()
        }
    }
}
