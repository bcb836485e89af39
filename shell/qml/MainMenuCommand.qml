import QtQuick
import Brenvix

// A command of AppMenus in a menu of the main window's menu bar
// (MainMenuBar), as AppMenus.menus gives it: its title, state and keys
// follow AppMenus.
MainMenuEntry {
    id: item
    required property var entry
    keysText: entry.shortcutText
    readonly property int tag: entry.tag
    text: AppMenus.revision, AppMenus.title(tag)
    enabled: AppMenus.revision, AppMenus.enabled(tag)
    // Read anew at each revision (the comma form is not followed
    // for a property of our own).
    reason: AppMenus.revision >= 0 ? AppMenus.reason(tag) : ""
    checkable: entry.checkable
    checked: AppMenus.revision, AppMenus.checked(tag)
    onTriggered: {
        AppMenus.trigger(tag)
        checked = Qt.binding(() => (AppMenus.revision, AppMenus.checked(tag)))
    }
}
