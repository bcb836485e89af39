import QtQuick
import Brenvix

// The people whose messages come first: one chip each, a filled star and the
// sea tint when they lead, a tap to put them first or back.
Item {
    id: root

    property FirstPickerView view
    readonly property var size: view.layout

    implicitWidth: flow.implicitWidth
    implicitHeight: flow.implicitHeight + size.chipsAbove

    Flow {
        id: flow
        y: root.size.chipsAbove
        width: root.width
        spacing: root.size.chipSpacing
        Repeater {
            model: root.view.chips
            KitButton {
                required property var modelData
                required property int index
                objectName: "firstChip" + index
                kitStyle: KitLook.Soft
                tint: modelData.first ? Paper.sea : Theme.inkSecondary
                symbol: modelData.symbol
                text: modelData.label
                help: modelData.help
                selected: modelData.first
                Accessible.checkable: true
                Accessible.checked: modelData.first
                onClicked: root.view.toggle(index)
            }
        }
    }
}
