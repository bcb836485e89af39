import QtQuick
import QtQuick.Controls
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

    // A menu of the bar, drawn on the window's raised paper.
    component BarMenu: Menu {
        background: Rectangle {
            implicitWidth: AppMenus.menuWidth
            color: Theme.raisedFill
            border.color: Theme.hairline
            radius: AppMenus.highlightRadius
        }
    }

    // An entry: its title, and its keys on the right.
    component BarMenuItem: MenuItem {
        id: entryItem
        property string keysText
        background: Rectangle {
            color: entryItem.highlighted ? Theme.hoverWash : "transparent"
            radius: AppMenus.highlightRadius
        }
        contentItem: Item {
            implicitWidth: label.implicitWidth + keys.implicitWidth + AppMenus.keyGap
            implicitHeight: label.implicitHeight
            Text {
                id: label
                anchors.left: parent.left
                anchors.leftMargin: entryItem.checkable ? entryItem.indicator.width : 0
                anchors.verticalCenter: parent.verticalCenter
                text: entryItem.text
                textFormat: Text.PlainText
                color: entryItem.enabled ? Paper.ink : Paper.inkFaint
                font.pixelSize: Theme.bodySize
            }
            Text {
                id: keys
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: entryItem.keysText
                textFormat: Text.PlainText
                color: Paper.inkFaint
                font.pixelSize: Theme.bodySize
            }
        }
    }

    // Tells the menus whether the window is the active one, unless the
    // window's own state does (the main window's, which knows its look).
    property bool tellsWindowKey: true
    readonly property bool windowActive: Window.window ? Window.window.active : false
    onWindowActiveChanged: if (tellsWindowKey) AppMenus.setWindowKey(windowActive)
    Component.onCompleted: if (tellsWindowKey) AppMenus.setWindowKey(windowActive)

    MenuBar {
        id: bar
        anchors.fill: parent

        background: Rectangle {
            implicitHeight: AppMenus.barHeight
            color: Theme.windowPaper
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.hairline
            }
        }

        delegate: MenuBarItem {
            id: barItem
            contentItem: Text {
                text: barItem.text
                textFormat: Text.PlainText
                color: Paper.ink
                font.pixelSize: Theme.bodySize
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: barItem.highlighted ? Theme.hoverWash : "transparent"
                radius: AppMenus.highlightRadius
            }
        }

        BarMenu {
            title: AppMenus.appMenuTitle
            BarMenuItem {
                text: AppMenus.settingsTitle
                keysText: AppMenus.settingsShortcutText
                onTriggered: AppMenus.openSettings()
            }
        }

        BarMenu {
            title: AppMenus.helpMenuTitle
            BarMenuItem {
                text: AppMenus.helpTitle
                keysText: AppMenus.helpShortcutText
                onTriggered: AppMenus.showHelp()
            }
        }
    }

    TypingGuard { id: guard }

    Component {
        id: separator
        MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.hairline
            }
        }
    }

    Component {
        id: commandItem
        BarMenuItem {
            id: item
            required property var entry
            keysText: entry.shortcutText
            readonly property int tag: entry.tag
            text: AppMenus.revision, AppMenus.title(tag)
            enabled: AppMenus.revision, AppMenus.enabled(tag)
            Accessible.description: AppMenus.reason(tag)
            checkable: entry.checkable
            checked: AppMenus.revision, AppMenus.checked(tag)
            onTriggered: {
                AppMenus.trigger(tag)
                checked = Qt.binding(() => (AppMenus.revision, AppMenus.checked(tag)))
            }
        }
    }

    // The Item and Go menus, each filled from its entries, after the app's
    // menu.
    Instantiator {
        model: AppMenus.menus
        delegate: BarMenu {
            id: menu
            required property var modelData
            title: modelData.title
            onAboutToShow: AppMenus.refresh()
            Component.onCompleted: {
                for (const entry of modelData.entries)
                    menu.addItem(entry.separator ? separator.createObject(root)
                                                 : commandItem.createObject(root, { entry: entry }))
            }
        }
        onObjectAdded: (index, menu) => bar.insertMenu(index + 1, menu)
        onObjectRemoved: (index, menu) => bar.removeMenu(menu)
    }

    // The commands' shortcuts, window-wide.
    Instantiator {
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
