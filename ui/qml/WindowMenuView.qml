import QtQuick
import Brenvix

// The window menu's contents: its entries, each a symbol and a title, with
// dividers between groups. Hovering or the arrow keys mark an entry; a
// click or Return chooses it (the menu closes first). Titles are plain text.
//   made by WindowMenu in a window of its own:
//   WindowMenuView { menu: <WindowMenu>; entries: menu.entries; look: menu.look }
Rectangle {
    id: root
    // The menu may go a moment before its window: what is drawn is copied.
    required property QtObject menu
    required property var entries
    required property var look
    property int current: -1

    function choose(action) {
        if (root.menu)
            root.menu.choose(action)
    }

    implicitWidth: Math.max(look.minimumWidth, column.implicitWidth) + 2 * look.padding
    implicitHeight: column.implicitHeight + 2 * look.padding
    width: implicitWidth
    height: implicitHeight
    color: Paper.panelOpaqueSurface
    border.color: Theme.hairline
    border.width: 1
    focus: true

    function step(by) {
        let i = current
        for (let n = 0; n < entries.length; ++n) {
            i = (i + by + entries.length) % entries.length
            if (!entries[i].divider) {
                current = i
                return
            }
        }
    }
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)
    Keys.onReturnPressed: if (current >= 0) root.choose(entries[current].action)
    Keys.onEnterPressed: if (current >= 0) root.choose(entries[current].action)

    Accessible.role: Accessible.PopupMenu

    Column {
        id: column
        x: root.look.padding
        y: root.look.padding

        Repeater {
            model: root.entries
            delegate: Item {
                id: entry
                required property var modelData
                required property int index
                readonly property bool marked: root.current === index
                readonly property real fullWidth: root.width - 2 * root.look.padding
                implicitWidth: entry.modelData.divider ? 1 : root.look.symbolWidth + title.implicitWidth + 24
                height: entry.modelData.divider ? root.look.dividerHeight : root.look.entryHeight
                Accessible.role: entry.modelData.divider ? Accessible.Separator : Accessible.MenuItem
                Accessible.name: entry.modelData.title
                Accessible.onPressAction: root.choose(entry.modelData.action)

                Rectangle {
                    visible: entry.modelData.divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.fullWidth
                    height: 1
                    color: Theme.hairline
                }
                Rectangle {
                    visible: !entry.modelData.divider && entry.marked
                    width: entry.fullWidth
                    height: parent.height
                    radius: 4
                    color: Theme.hoverWash
                }
                Text {
                    visible: !entry.modelData.divider
                    x: 6
                    width: root.look.symbolWidth
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.modelData.symbol !== "" ? Kit.glyph(entry.modelData.symbol) : ""
                    textFormat: Text.PlainText
                    color: Theme.secondary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                Text {
                    id: title
                    visible: !entry.modelData.divider
                    x: 6 + root.look.symbolWidth + 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData.title
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: Theme.bodySize * Theme.pointScale
                }
                MouseArea {
                    enabled: !entry.modelData.divider
                    width: entry.fullWidth
                    height: parent.height
                    hoverEnabled: true
                    onEntered: root.current = entry.index
                    onExited: if (root.current === entry.index) root.current = -1
                    onClicked: root.choose(entry.modelData.action)
                }
            }
        }
    }
}
