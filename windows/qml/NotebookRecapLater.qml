import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The recap card's "Later" submenu of a notebook pane's More menu: each
// put-off choice with when the card comes back. Its words come from its
// view.
C.Menu {
    id: root
    required property RecapActionsView view

    objectName: "recapLater"
    title: root.view.laterWord
    Instantiator {
        model: root.view.later
        delegate: C.MenuItem {
            id: entry
            required property var modelData
            required property int index
            text: modelData.title
            contentItem: Row {
                spacing: root.view.spacing
                Text {
                    text: entry.modelData.title
                    textFormat: Text.PlainText
                    color: Paper.ink
                    font: entry.font
                }
                Text {
                    text: entry.modelData.when
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font: entry.font
                }
            }
            onTriggered: root.view.putOff(index)
        }
        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
