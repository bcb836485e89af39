import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The "More" button of a card's extras: an ellipsis that opens a menu of
// the extras given (a submenu for an extra with choices). A pick comes back
// through `chosen`.
T.AbstractButton {
    id: root

    // Maps with "title", "symbol", "help" and "choices".
    property var extras: []
    property string help
    // The name it is read out as.
    property string name
    signal chosen(string title, string choice)

    implicitWidth: 26
    implicitHeight: 26
    padding: 0
    hoverEnabled: true
    Accessible.name: root.name
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    PointingHand {}
    // The menu's entries are made as it opens, not with every card that
    // shows the button.
    property bool filled: false
    onClicked: {
        filled = true
        menu.popup()
    }

    // Drawn as a round icon button: its ink, and the disabled look when off.
    KitLook {
        id: look
        style: KitLook.Icon
        enabled: root.enabled
    }
    contentItem: Text {
        text: Kit.glyph("ellipsis")
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: look.ink
        font.pointSize: 13 * Theme.pointScale
        font.weight: Font.Medium
    }

    C.Menu {
        id: menu
        onClosed: root.filled = false
        Instantiator {
            model: root.filled ? root.extras : []
            delegate: QtObject {
                id: entry
                required property var modelData
                readonly property bool hasChoices: (modelData.choices || []).length > 0
                readonly property string label: Kit.glyph(modelData.symbol) + "  " + modelData.title
                property C.MenuItem item: C.MenuItem {
                    text: entry.label
                    onTriggered: root.chosen(entry.modelData.title, "")
                }
                property C.Menu submenu: C.Menu {
                    id: sub
                    title: entry.label
                    Instantiator {
                        model: entry.modelData.choices || []
                        delegate: C.MenuItem {
                            required property var modelData
                            text: modelData
                            onTriggered: root.chosen(entry.modelData.title, modelData)
                        }
                        onObjectAdded: (index, object) => sub.insertItem(index, object)
                        onObjectRemoved: (index, object) => sub.removeItem(object)
                    }
                }
            }
            // An entry whose making was cut short (its view went first) comes
            // and goes as nothing.
            onObjectAdded: (index, object) => {
                if (object)
                    object.hasChoices ? menu.insertMenu(index, object.submenu) : menu.insertItem(index, object.item)
            }
            onObjectRemoved: (index, object) => {
                if (object)
                    object.hasChoices ? menu.removeMenu(object.submenu) : menu.removeItem(object.item)
            }
        }
    }
}
