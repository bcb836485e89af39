import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A menu that a button opens right under itself. Each choice is a map with
// "title", an optional "help" (its tool tip) and "run", what choosing it
// does (nothing when left out), and an optional "checked" (a check mark
// beside the chosen one of a set); a map with "header" instead is a section
// heading between choices. A choice may have a "detail", a second line under
// its title, and "destructive" (its title in the warning ink). Titles come with "&" doubled (a single one would mark a key
// letter): they show it single. The entries are made when the menu first
// opens, so that a menu that is never opened costs its window's first frame
// nothing.
//   PopUpMenu { id: menu; choices: [{ title: "Copy", run: () => copy() }] }
//   onClicked: menu.openUnder(button, PopUpMenus.Right)
C.Menu {
    id: root

    property var choices: []
    // Set once the menu first opens: from then on the entries follow
    // `choices`.
    property bool filled: false
    onAboutToShow: filled = true

    background: Rectangle {
        implicitWidth: 200
        color: Paper.panelOpaqueSurface
        border.color: Theme.hairline
        border.width: 1
        radius: 6
    }

    // Opens under `button` with left or right edges lined up; nothing opens
    // when the button is gone. Returns whether it opened.
    function openUnder(button, alignment) {
        if (!button)
            return false
        // Made now, so that the menu is placed with its full height.
        filled = true
        const at = PopUpMenus.point(button.width, button.height, root.width, alignment)
        root.popup(button, at.x, at.y)
        return true
    }

    Instantiator {
        model: root.filled ? root.choices : []
        delegate: C.MenuItem {
            id: item
            required property var modelData
            readonly property bool isHeader: modelData.header !== undefined
            text: isHeader ? modelData.header : modelData.title
            enabled: !isHeader
            checkable: !isHeader && modelData.checked !== undefined
            checked: !isHeader && modelData.checked === true
            font.weight: isHeader ? Font.DemiBold : Font.Normal
            font.pointSize: (isHeader ? Theme.captionSize : Theme.bodySize) * Theme.pointScale
            C.ToolTip.visible: hovered && (modelData.help || "") !== ""
            C.ToolTip.text: modelData.help || ""
            C.ToolTip.delay: Theme.toolTipDelay
            contentItem: Column {
                Text {
                    width: parent.width
                    text: item.text.replace(/&&/g, "&")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    font: item.font
                    color: item.isHeader ? Theme.secondary : item.modelData.destructive === true ? Paper.coral : Paper.ink
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: item.isHeader ? "" : (item.modelData.detail || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pointSize: Theme.captionSize * Theme.pointScale
                    color: Theme.secondary
                }
            }
            onTriggered: {
                // A press toggles a checkable item: its mark follows the choice again.
                if (item.checkable)
                    item.checked = Qt.binding(() => item.modelData.checked === true)
                if (typeof item.modelData.run === "function")
                    item.modelData.run()
            }
        }
        onObjectAdded: (index, object) => root.insertItem(index, object)
        onObjectRemoved: (index, object) => root.removeItem(object)
    }
}
