import QtQuick
import Brenvix

// The glance's controls, side by side on a capsule of glass that keeps
// them readable over any sky: search, History and, while the list offers
// one, the menu of actions on the whole list.
Item {
    id: root
    // The glance's tools are drawn on glass alone.
    Environment.glassSea: true
    required property GlassGlanceToolsModel tools

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    width: implicitWidth
    height: implicitHeight

    GlassSurface {
        anchors.fill: parent
        kind: GlassSurface.Card
        radius: height / 2
    }
    Row {
        id: row
        spacing: root.tools.spacing

        IconButton {
            symbol: "magnifyingglass"
            help: root.tools.searchHelp
            onClicked: root.tools.search()
        }
        IconButton {
            symbol: "book"
            help: root.tools.historyHelp
            onClicked: root.tools.history()
        }
        IconButton {
            id: more
            visible: root.tools.menuShown
            symbol: "ellipsis"
            help: root.tools.menuHelp
            onClicked: menu.openUnder(more, PopUpMenus.Right)
            contentItem: Text {
                text: Kit.glyph(more.symbol)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.inkSecondary
                font: Theme.glassFont(root.tools.menuType, Font.DemiBold, -1, Theme.typeSize)
            }
        }
        PopUpMenu {
            id: menu
            choices: root.tools.actions.map((action, index) => ({
                title: action.title,
                help: action.help,
                run: () => root.tools.choose(index)
            }))
        }
    }
}
