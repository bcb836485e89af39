import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// The Later menu of a card: a quiet "Later" button whose menu lists the
// card's Later entries, each with what happens and, below it, when. The
// entries are the card's (LoopCardChoices), built as the menu opens.
QuietButton {
    id: root

    property LoopCardChoices choices: null
    property var entries: []

    text: choices ? choices.laterLabel : ""
    help: choices ? choices.laterHelp : ""
    onClicked: openMenu()

    function openMenu() {
        if (!choices)
            return
        menu.widest = 0
        entries = choices.openLaterMenu()
        menu.popup(root, 0, root.height + 4)
    }

    C.Menu {
        id: menu
        // The widest entry: the menu is as wide as its longest line.
        property real widest: 0
        width: Math.max(200, widest + leftPadding + rightPadding)
        background: Rectangle {
            implicitWidth: 200
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
            border.width: 1
            radius: 6
        }
        Instantiator {
            model: root.entries
            onObjectAdded: (index, object) => {
                menu.widest = Math.max(menu.widest, object.implicitWidth)
                menu.insertItem(index, object)
            }
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: T.MenuItem {
                id: item
                required property var modelData
                required property int index
                implicitWidth: Math.max(first.implicitWidth, second.implicitWidth) + 24
                implicitHeight: lines.implicitHeight + 10
                hoverEnabled: true
                PointingHand {}
                Accessible.name: modelData.title + ", " + modelData.subtitle
                onTriggered: root.choices.chooseLater(index)
                background: Rectangle {
                    radius: 6
                    color: item.highlighted || item.hovered ? Theme.hoverWash : "transparent"
                }
                contentItem: Column {
                    id: lines
                    leftPadding: 12
                    rightPadding: 12
                    spacing: 1
                    Text {
                        id: first
                        text: item.modelData.title
                        textFormat: Text.PlainText
                        color: Paper.ink
                        font.pointSize: 12.5 * Theme.pointScale
                        font.weight: Font.Medium
                    }
                    Text {
                        id: second
                        text: item.modelData.subtitle
                        textFormat: Text.PlainText
                        color: Theme.secondary
                        font.pointSize: 11 * Theme.pointScale
                    }
                }
            }
        }
    }
}
