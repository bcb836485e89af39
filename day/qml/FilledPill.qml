import QtQuick
import QtQuick.Templates as T
import Brenvix

// The day views' capsule button: filled with the sea's blue, or softly
// tinted with ink; its fill deepens or lightens as it is hovered and
// pressed (PillLook). It keeps its own size.
T.AbstractButton {
    id: root

    property bool soft: false
    property string help
    readonly property bool hovering: hovered

    hoverEnabled: true
    implicitWidth: label.implicitWidth + 2 * look.paddingX
    implicitHeight: label.implicitHeight + 2 * look.paddingY
    width: implicitWidth
    height: implicitHeight
    padding: 0
    Accessible.name: text
    T.ToolTip.visible: help !== "" && hovered
    T.ToolTip.text: help
    T.ToolTip.delay: Theme.toolTipDelay

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    PillLook {
        id: look
        soft: root.soft
        pressed: root.down
        hovering: root.hovered
        dark: Appearance.dark
        highContrast: Appearance.highContrast
    }

    background: Rectangle {
        radius: height / 2
        color: look.fill
    }

    contentItem: Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: look.ink
        font: Theme.glassFont(look.type, Font.DemiBold, -1, Theme.typeSize)
    }
}
