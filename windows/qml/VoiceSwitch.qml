import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A row with a title and a switch; the switch is named by the row's title.
VoiceGroupRow {
    id: root
    property string title
    property bool isOn: false
    signal toggled(bool on)

    Text {
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: root.look.switchSpacing
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Paper.ink
        font.pointSize: root.look.rowTextSize * Theme.pointScale
        Accessible.ignored: true
    }
    C.Switch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        implicitWidth: implicitIndicatorWidth
        implicitHeight: implicitIndicatorHeight
        checked: root.isOn
        Accessible.name: root.title
        indicator: Rectangle {
            KitLook {
                id: toggleLook
                style: KitLook.Toggle
                selected: toggle.checked
            }
            x: 0
            y: (toggle.height - height) / 2
            implicitWidth: toggleLook.width
            implicitHeight: toggleLook.height
            radius: height / 2
            color: toggleLook.fill
            Rectangle {
                x: toggle.checked ? parent.width - width - toggleLook.paddingX : toggleLook.paddingX
                y: toggleLook.paddingY
                width: parent.height - 2 * toggleLook.paddingY
                height: width
                radius: width / 2
                color: toggleLook.ink
            }
        }
        contentItem: Item {}
        onToggled: {
            root.toggled(checked)
            // The setting decides: the switch shows its value again.
            checked = Qt.binding(() => root.isOn)
        }
    }
}
