import QtQuick
import QtQuick.Controls
import Brenvix

// The main window's menu bar: the Item, Go and Help menus, and the
// shortcuts of their commands, which work anywhere in the window. Plain
// letters (E, D, S, X, ?) stay quiet while the user types in a field. Titles,
// states, order and keys all come from AppMenus.
Item {
    id: root

    implicitWidth: bar.implicitWidth
    implicitHeight: bar.implicitHeight

    // The bar itself, whose menus can be opened from outside.
    property alias menuBar: bar

    // Tells the menus whether the window is the active one.
    readonly property bool windowActive: Window.window ? Window.window.active : false
    onWindowActiveChanged: AppMenus.setWindowKey(windowActive)
    Component.onCompleted: AppMenus.setWindowKey(windowActive)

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

        Menu {
            title: AppMenus.helpMenuTitle
            MenuItem {
                text: AppMenus.helpTitle
                onTriggered: AppMenus.showHelp()
            }
        }
    }

    TypingGuard { id: guard }

    Component {
        id: separator
        MenuSeparator {}
    }

    Component {
        id: commandItem
        MenuItem {
            id: item
            required property var entry
            readonly property int tag: entry.tag
            text: AppMenus.revision, AppMenus.title(tag)
            enabled: AppMenus.revision, AppMenus.enabled(tag)
            checkable: entry.checkable
            checked: AppMenus.revision, AppMenus.checked(tag)
            onTriggered: {
                AppMenus.trigger(tag)
                checked = Qt.binding(() => (AppMenus.revision, AppMenus.checked(tag)))
            }
            contentItem: Item {
                implicitWidth: label.implicitWidth + keys.implicitWidth + AppMenus.keyGap
                implicitHeight: label.implicitHeight
                Text {
                    id: label
                    anchors.left: parent.left
                    anchors.leftMargin: item.checkable ? item.indicator.width : 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    textFormat: Text.PlainText
                    color: item.enabled ? Paper.ink : Paper.inkFaint
                    font.pixelSize: Theme.bodySize
                }
                Text {
                    id: keys
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.entry.shortcutText
                    textFormat: Text.PlainText
                    color: Paper.inkFaint
                    font.pixelSize: Theme.bodySize
                }
            }
        }
    }

    // The Item and Go menus, each filled from its entries.
    Instantiator {
        model: AppMenus.menus
        delegate: Menu {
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
        onObjectAdded: (index, menu) => bar.insertMenu(index, menu)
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
