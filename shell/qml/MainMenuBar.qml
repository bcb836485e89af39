import QtQuick
import QtQuick.Templates as T
import Brenvix

// The main window's menu bar: the app's own menu (Settings…), the Item, Go
// and Help menus, and the shortcuts of their commands, which work anywhere
// in the window. Plain
// letters (E, D, S, X, ?) stay quiet while the user types in a field. Titles,
// states, order and keys all come from AppMenus.
Item {
    id: root

    implicitWidth: bar.implicitWidth
    implicitHeight: bar.implicitHeight

    // The bar itself, whose menus can be opened from outside.
    property alias menuBar: bar

    // A menu of the bar, on the panel's opaque paper so that nothing behind
    // it shows through. Its title's click closes it again (toggleMenu), so a
    // press on the title leaves it open; a press anywhere else closes it. An
    // entry that is off says why, beside the menu, while the pointer is on
    // it. Made on the template rather than the style's menu, whose own
    // paper, list and entry makers would be made for nothing.
    component BarMenu: T.Menu {
        id: barMenu
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)
        margins: 0
        overlap: 1
        // What the menu holds, in order: a command of AppMenus (as
        // AppMenus.menus gives it), a separator ({separator: true}), or an
        // entry of its own ({title, shortcutText, run}).
        property var entries: []
        // Set once the menu has made its entries (root.fill).
        property bool filled: false
        // The entry under the pointer, or none.
        property Item pointed: null
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        // As wide as its widest entry, title and keys apart, and never
        // narrower than the bar's menus are.
        width: {
            let widest = AppMenus.menuWidth
            for (let i = 0; i < count; ++i) {
                const entry = itemAt(i)
                if (entry)
                    widest = Math.max(widest, entry.implicitWidth + leftPadding + rightPadding)
            }
            return widest
        }
        // Its paper and its list are made with its entries (root.fill).
        background: null
        contentItem: null
        onClosed: pointed = null
    }

    // The files of the menus' entries (MainMenuEntry), read as a menu first
    // opens.
    property Component commandItem: null
    property Component ownItem: null

    // Works the menus' states out again as `menu` is about to open, and
    // makes its entries the first time, however it opens (a click, a key,
    // the bar): the window's first frame, which shows only the titles,
    // makes none.
    function fill(menu) {
        AppMenus.refresh()
        if (menu.filled)
            return
        menu.filled = true
        menu.background = menuPaper.createObject(menu, { menu: menu })
        menu.contentItem = menuList.createObject(menu, { menu: menu })
        if (!commandItem) {
            commandItem = Qt.createComponent("MainMenuCommand.qml")
            ownItem = Qt.createComponent("MainMenuEntry.qml")
        }
        for (const entry of menu.entries) {
            if (entry.separator) {
                menu.addItem(separator.createObject(root))
            } else if (entry.run) {
                // An entry of the menu's own, which always works.
                const own = ownItem.createObject(root, { text: entry.title, keysText: entry.shortcutText })
                own.triggered.connect(() => entry.run())
                menu.addItem(own)
            } else {
                menu.addItem(commandItem.createObject(root, { entry: entry }))
            }
        }
        // Laid out now, not with the next frame: the menu opens at its full
        // height, placed where it is drawn.
        menu.contentItem.forceLayout()
    }

    // Opens the menu of `title` under it, closing any other; closes it when
    // it is the one open. The bar's own bookkeeping of which menu is open
    // loses track when a menu closes by a press elsewhere or by Escape, after
    // which a click on a title would open nothing.
    function toggleMenu(title) {
        const menu = title ? title.menu : null
        if (!menu)
            return
        if (menu.visible) {
            menu.close()
            return
        }
        for (let i = 0; i < bar.count; ++i) {
            const other = bar.menuAt(i)
            if (other && other !== menu && other.visible)
                other.close()
        }
        // Right under the title, whatever entry was current: popup() would
        // line the current entry up with the title instead.
        menu.parent = title
        menu.x = 0
        menu.y = title.height
        menu.open()
    }
    // Opens the bar's menu at `index` (nothing when it is open already).
    function openMenu(index) {
        const title = bar.itemAt(index)
        if (title && title.menu && !title.menu.visible)
            toggleMenu(title)
    }

    // Tells the menus whether the window is the active one, unless the
    // window's own state does (the main window's, which knows its look).
    property bool tellsWindowKey: true
    readonly property bool windowActive: Window.window ? Window.window.active : false
    onWindowActiveChanged: if (tellsWindowKey) AppMenus.setWindowKey(windowActive)
    Component.onCompleted: {
        if (tellsWindowKey)
            AppMenus.setWindowKey(windowActive)
        if (frameShown)
            keysMade = true
    }

    T.MenuBar {
        id: bar
        anchors.fill: parent
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 contentHeight + topPadding + bottomPadding)
        contentItem: Row {
            spacing: bar.spacing
            Repeater {
                model: bar.contentModel
            }
        }

        // Drawn blended, as the rest of the first frame is: an opaque fill
        // of its own would be one more kind of draw for the renderer to make
        // ready. Its edges lie on whole pixels, so it looks the same.
        background: Rectangle {
            implicitHeight: AppMenus.barHeight
            color: Theme.windowPaper
            antialiasing: true
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.hairline
                antialiasing: true
            }
        }

        // A menu's title.
        delegate: T.MenuBarItem {
            id: barItem
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     implicitContentHeight + topPadding + bottomPadding,
                                     implicitIndicatorHeight + topPadding + bottomPadding)
            spacing: 6
            padding: 6
            leftPadding: 12
            rightPadding: 16
            readonly property bool menuOpen: barItem.menu !== null && barItem.menu.visible
            contentItem: Text {
                text: barItem.text
                textFormat: Text.PlainText
                color: Paper.ink
                font.pixelSize: Theme.bodySize
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: barItem.highlighted || barItem.menuOpen ? Theme.hoverWash : "transparent"
                radius: AppMenus.highlightRadius
            }
        }

        BarMenu {
            id: appMenu
            title: AppMenus.appMenuTitle
            onAboutToShow: root.fill(appMenu)
            entries: [{ title: AppMenus.settingsTitle, shortcutText: AppMenus.settingsShortcutText,
                        run: () => AppMenus.openSettings() }]
        }

        BarMenu {
            id: helpMenu
            title: AppMenus.helpMenuTitle
            onAboutToShow: root.fill(helpMenu)
            entries: [{ title: AppMenus.helpTitle, shortcutText: AppMenus.helpShortcutText,
                        run: () => AppMenus.showHelp() }]
        }
    }

    // A press on a title is the bar's: it opens the title's menu, whatever
    // was open before, or closes it.
    MouseArea {
        anchors.fill: bar
        onPressed: mouse => {
            const titles = bar.contentItem
            const at = mapToItem(titles, mouse.x, mouse.y)
            const title = titles.childAt(at.x, at.y)
            mouse.accepted = title !== null
            if (title)
                root.toggleMenu(title)
        }
    }

    TypingGuard { id: guard }

    Component {
        id: separator
        T.MenuSeparator {
            implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                    implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                     implicitContentHeight + topPadding + bottomPadding)
            padding: 2
            verticalPadding: 6
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.hairline
            }
        }
    }

    // A menu's paper, and its list of entries, made as it first opens.
    Component {
        id: menuPaper
        Rectangle {
            id: paper
            required property BarMenu menu
            implicitWidth: AppMenus.menuWidth
            color: Paper.panelOpaqueSurface
            border.color: Theme.hairline
            radius: AppMenus.highlightRadius

            // The reason of the entry under the pointer while it is off,
            // beside that entry, at once.
            Rectangle {
                readonly property Item entry: menu.pointed
                readonly property string reason: entry && !entry.enabled ? (entry.reason || "") : ""
                visible: reason !== ""
                x: paper.width + AppMenus.reasonGap
                y: entry && menu.contentItem ? menu.topPadding + entry.y - menu.contentItem.contentY : 0
                width: why.implicitWidth + 2 * AppMenus.reasonPadding
                height: Math.max(why.implicitHeight + AppMenus.reasonPadding, entry ? entry.height : 0)
                color: Paper.panelOpaqueSurface
                border.color: Theme.hairline
                radius: AppMenus.highlightRadius
                Text {
                    id: why
                    anchors.centerIn: parent
                    text: parent.reason
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pixelSize: Theme.captionSize
                }
            }
        }
    }
    Component {
        id: menuList
        ListView {
            id: list
            required property BarMenu menu
            implicitHeight: contentHeight
            model: menu.contentModel
            interactive: Window.window
                         ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height
                         : false
            clip: true
            currentIndex: menu.currentIndex
            // Off entries take no pointer of their own: the list finds the
            // one under it.
            HoverHandler {
                id: over
                function find() {
                    const at = over.target.mapToItem(list.contentItem, over.point.position.x,
                                                     over.point.position.y)
                    menu.pointed = over.hovered ? list.itemAt(at.x, at.y) : null
                }
                onPointChanged: find()
                onHoveredChanged: find()
            }
        }
    }

    // The Item and Go menus, after the app's menu.
    Instantiator {
        model: AppMenus.menus
        delegate: BarMenu {
            id: menu
            required property var modelData
            title: modelData.title
            entries: modelData.entries
            onAboutToShow: root.fill(menu)
        }
        onObjectAdded: (index, menu) => bar.insertMenu(index + 1, menu)
        onObjectRemoved: (index, menu) => bar.removeMenu(menu)
    }

    // The commands' shortcuts, window-wide: made right after the window's
    // first frame, not for it, and kept from then on.
    property bool keysMade: false
    readonly property bool frameShown: WindowWatch.firstFrameShown
    onFrameShownChanged: if (frameShown) keysMade = true
    Instantiator {
        active: root.keysMade
        model: AppMenus.menus
        delegate: Instantiator {
            required property var modelData
            model: modelData.entries.filter(entry => entry.sequence !== "")
            delegate: Shortcut {
                required property var modelData
                context: Qt.WindowShortcut
                sequence: modelData.sequence
                enabled: (AppMenus.revision, AppMenus.enabled(modelData.tag)) && (!guard.typing || guard.allows(sequence))
                onActivated: AppMenus.trigger(modelData.tag)
            }
        }
    }

    // Settings, Undo and Help, which are no commands of the menus: made with
    // the commands' shortcuts.
    Instantiator {
        active: root.keysMade
        delegate: Item {
            Shortcut {
                context: Qt.WindowShortcut
                sequence: AppMenus.settingsSequence
                onActivated: AppMenus.openSettings()
            }
            Shortcut {
                context: Qt.WindowShortcut
                sequence: AppMenus.undoSequence
                onActivated: AppMenus.undo()
            }
            Shortcut {
                context: Qt.WindowShortcut
                sequences: AppMenus.helpSequences
                onActivated: AppMenus.showHelp()
            }
            Shortcut {
                context: Qt.WindowShortcut
                sequence: AppMenus.helpPlainSequence
                enabled: !guard.typing || guard.allows(sequence)
                onActivated: AppMenus.showHelp()
            }
        }
    }
}
