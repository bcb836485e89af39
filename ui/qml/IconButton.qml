import QtQuick
import QtQuick.Templates as T
import Brenvix

// A round button with only a symbol: 26 by 26, a circle behind it on hover
// or while on; its help is the tooltip and the spoken name.
T.AbstractButton {
    id: root

    property string symbol
    property string help
    property bool isActive: false
    // The symbol's colour where it lies on something of its own (the sky);
    // the look's otherwise.
    property var ink

    hoverEnabled: true
    implicitWidth: 26
    implicitHeight: 26
    padding: 0
    Accessible.name: help
    Accessible.selected: isActive
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    PointingHand {}

    KitLook {
        id: look
        style: KitLook.Icon
        hovering: root.hovered
        selected: root.isActive
        glassSea: Environment.glassSea
        // Off (its help then says why): the disabled look.
        enabled: root.enabled
    }

    background: Rectangle {
        radius: width / 2
        color: look.fill
        Behavior on color {
            enabled: look.animates
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }
    contentItem: Text {
        text: Kit.glyph(root.symbol)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.ink !== undefined ? root.ink : look.ink
        font.pointSize: 13 * Theme.pointScale
        font.weight: look.weight
        Behavior on color {
            enabled: look.animates
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }
}
