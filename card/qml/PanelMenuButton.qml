import QtQuick
import Brenvix

// A panel button that opens a menu of actions: its label (the symbol when
// it has one, and the title) and a small chevron; a click reads the entries
// afresh and opens them under the button, the menu's right edge on the
// button's, 4 below it. The entries show their help as tool tips.
//   PanelMenuButton { menu: fixMenu }
PanelButton {
    id: root

    required property PanelMenuModel menu
    // The menu that opens, for whoever needs to see it.
    readonly property alias popup: popup

    text: menu.title
    symbol: menu.symbol
    kind: menu.kind
    size: CapsuleLook.Regular
    help: menu.help
    enabled: menu.enabled
    Accessible.role: Accessible.ButtonMenu

    onClicked: {
        if (!root.menu.opening())
            return
        popup.openUnder(root, PopUpMenus.Right)
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: root.menu.spacing
            PrimaryLabel {
                anchors.verticalCenter: parent.verticalCenter
                title: root.text
                symbol: root.symbol
                color: root.look.ink
                symbolColor: root.look.symbolInk
                size: Theme.textSize(root.look.font, Theme.typeSize)
                weight: root.look.weight
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(root.menu.chevron)
                textFormat: Text.PlainText
                color: root.look.ink
                opacity: root.menu.chevronOpacity
                font.pointSize: Theme.glyphSize(root.menu.chevronGlyph, Theme.typeSize) * Theme.pointScale
                font.weight: root.menu.chevronWeight
                Accessible.ignored: true
            }
        }
    }

    PopUpMenu {
        id: popup
        choices: root.menu.entries.map((entry, i) => ({
            title: entry.title,
            help: entry.help,
            run: () => root.menu.choose(i)
        }))
    }
}
