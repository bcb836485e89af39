import QtQuick
import Brenvix

// Holds a list and gives its key presses to the list's row keys. It takes the
// keyboard focus each time it is put on screen, so the keys work without a
// click; it draws nothing (the list shows the picked row).
FocusScope {
    id: root

    required property RowKeys keys

    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        event.accepted = root.keys.press(event.key, event.text, event.modifiers, event.isAutoRepeat)
    }
    Component.onCompleted: if (visible) forceActiveFocus()
    onVisibleChanged: if (visible) forceActiveFocus()
}
