import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A time of day in quarter hours between two hours, always offering the
// current choice. A pick comes back through `picked`.
Row {
    id: root

    property string title
    // The title only names the menu for assistive technologies.
    property bool labelHidden: false
    property int hour: 9
    property int minute: 0
    property int firstHour: 0
    property int lastHour: 23
    signal picked(int hour, int minute)

    spacing: 8

    TimeMenuModel {
        id: menu
        hour: root.hour
        minute: root.minute
        firstHour: root.firstHour
        lastHour: root.lastHour
        onPicked: (hour, minute) => root.picked(hour, minute)
    }
    Text {
        visible: !root.labelHidden && root.title !== ""
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
    }
    C.ComboBox {
        anchors.verticalCenter: parent.verticalCenter
        model: menu.options
        textRole: "label"
        valueRole: "value"
        currentIndex: menu.currentIndex
        font.pointSize: Theme.bodySize * Theme.pointScale
        palette.button: Theme.subtleFill
        palette.buttonText: Theme.primary
        palette.text: Theme.primary
        palette.window: Paper.panelOpaqueSurface
        palette.base: Paper.panelOpaqueSurface
        palette.light: Theme.hoverWash
        palette.highlight: Paper.paperAliasColorA
        palette.dark: Theme.secondary
        Accessible.name: root.title
        onActivated: menu.pick(currentValue)
    }
}
