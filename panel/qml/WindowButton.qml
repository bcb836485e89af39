import QtQuick
import QtQuick.Templates as T
import Brenvix

// The header's round button that opens the full window: the symbol and a
// circle behind it in the sea's colour of the moment, stronger on hover.
T.AbstractButton {
    id: root
    property WindowButtonModel button: null

    implicitWidth: button ? button.size : 28
    implicitHeight: implicitWidth
    padding: 0
    hoverEnabled: true
    Accessible.name: button ? button.accessibleName : ""
    T.ToolTip.visible: hovered && button !== null
    T.ToolTip.text: button ? button.help : ""
    T.ToolTip.delay: Theme.toolTipDelay
    // Only the circle takes the pointer.
    containmentMask: QtObject {
        function contains(point: point): bool {
            const r = root.width / 2
            const dx = point.x - r
            const dy = point.y - r
            return dx * dx + dy * dy <= r * r
        }
    }
    onHoveredChanged: if (button) button.hovering = hovered
    onClicked: if (button) button.press()
    PointingHand {}

    background: Rectangle {
        radius: width / 2
        color: root.button ? root.button.tint : "transparent"
        opacity: root.button ? root.button.circleOpacity : 0
        Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
    }
    contentItem: Text {
        text: root.button ? Kit.glyph(root.button.symbol) : ""
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.button ? root.button.tint : "transparent"
        opacity: root.button ? root.button.symbolOpacity : 0
        font.pointSize: (root.button ? root.button.symbolSize : 12.5) * Theme.pointScale
        font.weight: Font.DemiBold
        Behavior on opacity { NumberAnimation { duration: Theme.pressDuration; easing.type: Theme.pressEasing } }
    }
}
