import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A small switch of a first-run page with its label (a title, and a line
// under it when given). The switch shows the value it is given: a flip is
// told through `flipped`, and the switch follows `on` again afterwards.
C.Switch {
    id: root

    property bool on: false
    property string title
    property string detail
    property string help
    // The title's size: the body text unless the place asks for smaller.
    property real titleSize: Theme.textSize(Theme.Body, Theme.typeSize)
    signal flipped(bool on)

    padding: 0
    checked: on
    text: title
    Accessible.name: title
    Accessible.description: help
    KitToolTip {
        text: root.help
        shown: root.hovered
        delay: Theme.toolTipDelay
    }

    indicator: Rectangle {
        KitLook {
            id: look
            style: KitLook.Toggle
            selected: root.checked
        }
        x: root.leftPadding
        y: (root.height - height) / 2
        implicitWidth: look.width
        implicitHeight: look.height
        radius: height / 2
        color: look.fill
        // Off: the track faint, the knob keeping the value.
        opacity: root.enabled ? 1 : 0.5
        Rectangle {
            x: root.checked ? parent.width - width - look.paddingX : look.paddingX
            y: look.paddingY
            width: parent.height - 2 * look.paddingY
            height: width
            radius: width / 2
            color: look.ink
            Behavior on x { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
        }
    }
    contentItem: Column {
        leftPadding: root.indicator.width + 8
        spacing: 1
        Text {
            text: root.title
            textFormat: Text.PlainText
            color: root.enabled ? Theme.primary : Theme.secondary
            font.pointSize: root.titleSize * Theme.pointScale
        }
        Text {
            visible: root.detail !== ""
            text: root.detail
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
    onToggled: {
        root.flipped(checked);
        checked = Qt.binding(() => root.on);
    }
}
