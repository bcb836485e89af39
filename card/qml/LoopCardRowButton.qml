import QtQuick
import Brenvix

// One button of a card's rows, drawn from its map (title, shortcut,
// primary, help, enabled); a press goes back to the row's object (a
// ReplyRowView or a PromiseRowView: each has press(id)).
KitButton {
    id: root

    property var button: ({})
    property QtObject rowView: null

    kitStyle: button.primary ? KitLook.Primary : KitLook.Quiet
    tint: button.primary ? Paper.sea : undefined
    text: button.title || ""
    shortcut: button.shortcut || ""
    help: button.help || ""
    enabled: button.enabled !== false
    onClicked: if (rowView) rowView.press(button.id)
}
