import QtQuick
import Brenvix

// Placeholder of the list panel: the titles of what needs the user, one a
// row, with the focused item marked. The window passes its layout and its
// state, which takes the list's keys (the arrows, J and K, and the card
// keys); the panel's own list and item views are still to come.
Item {
    id: root
    property MainWindowState windowState: null
    property bool inWindow: false
    property bool dayBeside: false
    property bool detailBeside: false
    property bool twoPanes: false
    // The item panel hand-over: present, holding a send, the rises of
    // `keysBack`, and the held send's item.
    property bool itemPanel: false
    property bool holdsSend: false
    property int keysBack: 0
    property string heldId
    // The needs-you list (id and title of each item) and its empty line.
    property var items
    property string emptyText
    property string focusedId

    // The list has the keyboard when it shows, and again each time the item
    // panel gives it back.
    Keys.onPressed: (event) => {
        event.accepted = root.windowState ? root.windowState.listKeyPressed(event.key, event.text, event.modifiers) : false
    }
    Component.onCompleted: if (visible) forceActiveFocus()
    onVisibleChanged: if (visible) forceActiveFocus()
    onKeysBackChanged: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: root.twoPanes ? "transparent" : Paper.listOpaqueSurface
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 16
        model: root.items
        spacing: 6
        delegate: Rectangle {
            id: row
            required property string id
            required property string title
            width: ListView.view.width
            height: 44
            radius: 10
            color: row.id === root.focusedId || row.id === root.heldId ? Theme.cardFill : Theme.hoverWash
            border.color: row.id === root.focusedId ? Paper.sea : "transparent"
            Text {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: Paper.ink
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
        }
    }

    Text {
        anchors.centerIn: parent
        visible: list.count === 0
        text: root.emptyText
        textFormat: Text.PlainText
        color: Theme.inkSecondary
        font.pointSize: Theme.bodySize * Theme.pointScale
    }
}
