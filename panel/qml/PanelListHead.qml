import QtQuick
import QtQuick.Templates as T
import Brenvix

// The head of a run of cards: its title and count, the buttons beside it
// and its "more" menu, all as the part gives them. A press goes back to the
// sections by the part's and the button's keys.
Item {
    id: root
    property var row
    property Item list
    readonly property var metrics: list && list.sections ? list.sections.metrics : ({})
    implicitHeight: line.implicitHeight + (row ? row.topPadding : 0)

    Row {
        id: line
        // The title, the buttons' titles and the menu's mark stand on one
        // baseline, the lowest of theirs; the row keeps the height of its
        // tallest part, the part that stands on that baseline.
        readonly property real firstBaseline: Math.max(label.baselineOffset,
            ...Array.from(tools.children, tool => tool.visible ? tool.baselineOffset : 0))
        y: root.row ? root.row.topPadding : 0
        width: root.width
        spacing: root.metrics.headSpacing || 0

        SectionLabel {
            id: label
            y: line.firstBaseline - baselineOffset
            width: Math.max(0, line.width - (tools.implicitWidth > 0 ? tools.implicitWidth + line.spacing : 0))
            inset: root.metrics.labelInset || 0
            title: root.row ? root.row.title : ""
            trailing: root.row ? root.row.count : ""
        }
        Row {
            id: tools
            spacing: line.spacing
            Repeater {
                model: root.row ? root.row.buttons : []
                // Each from its file (PanelPartButton.qml), read when a part
                // first has a button.
                delegate: Loader {
                    required property var modelData
                    baselineOffset: item ? item.baselineOffset : 0
                    y: line.firstBaseline - baselineOffset
                    Component.onCompleted: setSource(Qt.resolvedUrl("PanelPartButton.qml"),
                                                     { modelData: Qt.binding(() => modelData), head: root })
                }
            }
            T.AbstractButton {
                id: more
                objectName: "partMenu"
                // The menu that opens, for whoever needs to see it: made the
                // first time it opens.
                readonly property var popup: menu.item
                visible: root.row ? root.row.menu.length > 0 : false
                y: line.firstBaseline - baselineOffset
                implicitWidth: glyph.implicitWidth + 2 * (root.metrics.menuPaddingX || 0)
                implicitHeight: glyph.implicitHeight + 2 * (root.metrics.menuPaddingY || 0)
                hoverEnabled: true
                Accessible.name: root.row ? root.row.menuHelp : ""
                Accessible.role: Accessible.ButtonMenu
                T.ToolTip.visible: hovered && root.row && root.row.menuHelp !== ""
                T.ToolTip.text: root.row ? root.row.menuHelp : ""
                T.ToolTip.delay: Theme.toolTipDelay
                PointingHand {}
                contentItem: Text {
                    id: glyph
                    text: Kit.glyph("ellipsis")
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.inkSecondary
                    font.pointSize: (root.metrics.menuGlyphSize || 11) * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                background: Rectangle {
                    radius: height / 2
                    color: more.hovered ? Theme.hoverWash : "transparent"
                }
                // The menu's entries are made while it is open only: the
                // part changes with every card that changes. The menu comes
                // from its file the first time it opens.
                property bool menuOpen: false
                onClicked: {
                    menuOpen = true
                    if (!menu.item) {
                        menu.setSource("../../ui/qml/PopUpMenu.qml", {
                            choices: Qt.binding(() => (root.row && more.menuOpen ? root.row.menu : []).map(entry => ({
                                title: entry.title,
                                help: entry.help,
                                run: () => root.list.sections.pressButton(root.row.key, entry.key)
                            })))
                        })
                        menu.item.closed.connect(() => more.menuOpen = false)
                    }
                    menu.item.openUnder(more, PopUpMenus.Right)
                }

                Loader { id: menu }
            }
        }
    }
}
