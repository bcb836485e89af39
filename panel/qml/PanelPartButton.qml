import QtQuick
import Brenvix

// A button beside the head of a run of cards (PanelListHead.qml), as the
// part gives it; a press goes back to the sections by the part's and the
// button's keys.
QuietButton {
    id: button
    required property var modelData
    // The run's head: its part and its list.
    required property Item head

    objectName: "partButton:" + button.modelData.key
    text: button.modelData.iconOnly ? "" : button.modelData.title
    symbol: button.modelData.symbol
    help: button.modelData.help
    Accessible.name: button.modelData.title
    onClicked: button.head.list.sections.pressButton(button.head.row.key, button.modelData.key)
}
