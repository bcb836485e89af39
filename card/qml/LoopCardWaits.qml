import QtQuick
import QtQuick.Layouts
import Brenvix

// The action row of a card that waits on somebody in GitHub, Linear or the
// calendar: the open buttons, the Later menu, and "Stop waiting" last.
RowLayout {
    id: root

    property LoopCardChoices choices: null

    spacing: 4

    Repeater {
        model: root.choices ? root.choices.waitsButtons : []
        delegate: KitButton {
            required property var modelData
            Layout.alignment: Qt.AlignVCenter
            kitStyle: modelData.primary ? KitLook.Primary : KitLook.Quiet
            tint: modelData.primary ? Paper.paperAliasColorA : undefined
            text: modelData.title
            shortcut: modelData.shortcut
            help: modelData.help
            enabled: modelData.enabled
            onClicked: root.choices.pressWaitsButton(modelData.id)
        }
    }
    LoopCardLater {
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
    }
    LoopCardExtras {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        choices: root.choices
        waits: true
    }
}
