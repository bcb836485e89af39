import QtQuick
import QtQuick.Templates as T
import Brenvix

// The item panel's capsule button: a label of an optional symbol and a title
// on a capsule, drawn as its body says (CapsuleLook: a panel button, a word
// button on glass, or the panel's pill). Hovers and presses move with the
// shared press motion, the short ease under reduced motion.
T.AbstractButton {
    id: root

    property int body: CapsuleLook.Panel
    property int kind: CapsuleLook.Quiet
    property int size: CapsuleLook.Regular
    // Where the glass actions sit (CapsuleLook.Bar or OnPage).
    property int place: CapsuleLook.Bar
    // A word button stands for the chosen state; a pill is chosen.
    property bool active: false
    property string symbol
    property string help
    // The look in force, for a label of its own (contentItem).
    readonly property alias look: look

    hoverEnabled: true
    implicitWidth: contentItem.implicitWidth + 2 * look.paddingX
    implicitHeight: look.height > 0 ? look.height : contentItem.implicitHeight + 2 * look.paddingY
    scale: look.scale
    // Off, the whole button fades (its rest look stays).
    opacity: look.opacity
    Accessible.name: text
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    containmentMask: QtObject {
        function contains(point: point): bool { return look.contains(point.x, point.y, root.width, root.height) }
    }

    Behavior on scale {
        NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
    }

    CapsuleLook {
        id: look
        body: root.body
        kind: root.kind
        size: root.size
        place: root.place
        active: root.active
        enabled: root.enabled
        hovering: root.hovered
        pressed: root.down
    }

    HoverHandler {
        cursorShape: look.cursor
    }

    background: Rectangle {
        radius: height / 2
        color: look.fill
        Behavior on color {
            enabled: look.animates
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        PrimaryLabel {
            id: label
            anchors.centerIn: parent
            title: root.text
            symbol: root.symbol
            color: look.ink
            symbolColor: look.symbolInk
            size: Theme.textSize(look.font, Theme.typeSize)
            weight: look.weight
        }
    }
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
}
