import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The microphone section: its heading and the two switches.
Column {
    id: root
    required property PageLookView look
    required property VoiceSetupView setup
    spacing: 8

    VoiceHeading { text: root.setup.microphoneHeading }
    VoiceGroup {
        look: root.look
        width: root.width
        VoiceSwitch {
            look: root.look
            title: root.setup.bluetoothTitle
            isOn: root.setup.avoidsBluetooth
            onToggled: on => root.setup.setAvoidsBluetooth(on)
            Item {
                anchors.fill: parent
                C.ToolTip.visible: btHover.hovered
                C.ToolTip.text: root.setup.bluetoothHelp
                HoverHandler { id: btHover }
            }
        }
        VoiceSwitch {
            look: root.look
            title: root.setup.softSoundsTitle
            isOn: root.setup.softSounds
            onToggled: on => root.setup.setSoftSounds(on)
        }
    }
}
