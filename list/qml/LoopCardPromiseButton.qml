import QtQuick
import Brenvix

// One button of the promise and recap rows, drawn from its map (title,
// shortcut, primary, help, enabled); a press goes back to the row's object.
KitButton {
    id: root

    property var button: ({})
    property PromiseRowView rowView: null

    kitStyle: button.primary ? KitLook.Primary : KitLook.Quiet
    tint: button.primary ? Paper.sea : undefined
    text: button.title || ""
    shortcut: button.shortcut || ""
    help: button.help || ""
    enabled: button.enabled !== false
    opacity: enabled ? 1 : 0.5
    onClicked: if (rowView) rowView.press(button.id)
}
