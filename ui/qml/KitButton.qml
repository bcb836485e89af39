import QtQuick
import QtQuick.Templates as T
import Brenvix

// The shared button: a label of an optional symbol, a title and an optional
// key hint on a capsule drawn as its style says (KitLook). Presses shrink
// and hovers wash with the shared press motion; an off button wears the
// disabled look, and its help (the reason) shows under the pointer.
T.AbstractButton {
    id: root

    property int kitStyle: KitLook.Quiet
    property var tint
    property string symbol
    property string shortcut
    property bool selected: false
    property string help
    // The title's size in points, before the desktop's text scaling: the
    // row step at the desktop's text size, unless the caller gives another.
    property real titleSize: Theme.textSize(Theme.Row, Theme.typeSize)
    // The title's weight: the style's own unless the caller's font says
    // another (a link in a semibold line).
    property int titleWeight: look.weight
    // The label at the leading edge of a button stretched wider than it,
    // rather than centred.
    property bool leadingLabel: false
    // The look in force, for a label of its own (contentItem).
    readonly property alias look: look

    hoverEnabled: true
    implicitWidth: contentItem.implicitWidth + 2 * look.paddingX
    implicitHeight: contentItem.implicitHeight + 2 * look.paddingY
    scale: look.scale
    Accessible.name: text
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    PointingHand {}

    Behavior on scale {
        enabled: look.animates
        NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
    }

    KitLook {
        id: look
        style: root.kitStyle
        tint: root.tint
        hovering: root.hovered
        pressed: root.down
        selected: root.selected
        glassSea: Environment.glassSea
        enabled: root.enabled
    }

    background: Rectangle {
        radius: root.kitStyle === KitLook.Choice ? 8 : height / 2
        color: look.fill
        border.color: look.stroke
        border.width: look.strokeWidth
        Behavior on color {
            enabled: look.animates
            ColorAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing }
        }
    }

    // Most buttons show a title alone: one text. A symbol or a key hint
    // brings the whole label, made only then.
    contentItem: Item {
        id: box
        readonly property Item label: root.symbol === "" && root.shortcut === "" ? title : fullLabel.item
        implicitWidth: label ? label.implicitWidth : 0
        implicitHeight: label ? label.implicitHeight : 0
        // The title's baseline, so that a line of text can sit on it.
        baselineOffset: label ? label.y + label.baselineOffset : 0
        Text {
            id: title
            visible: !fullLabel.active
            x: root.kitStyle === KitLook.Choice || root.leadingLabel ? look.paddingX : (box.width - width) / 2
            anchors.verticalCenter: box.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: look.ink
            font.pointSize: root.titleSize * Theme.pointScale
            font.weight: root.titleWeight
        }
        Loader {
            id: fullLabel
            active: root.symbol !== "" || root.shortcut !== ""
            sourceComponent: PrimaryLabel {
                parent: box
                x: root.kitStyle === KitLook.Choice || root.leadingLabel ? look.paddingX : (box.width - width) / 2
                // What a centring anchor gives, whole pixels.
                y: Math.round((box.height - height) / 2)
                title: root.text
                symbol: root.symbol
                shortcut: root.shortcut
                color: look.ink
                size: root.titleSize
                weight: root.titleWeight
            }
        }
    }
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
}
