import QtQuick
import Brenvix

// Text with soft highlights behind its marked ranges (see LookMarkedText);
// each change of `pulse` plays one pulse: the marks grow and brighten over
// 0.3 s and settle over 0.3 s. The item is the size of the text; the
// highlights reach a little beyond it. The text wraps at the item's width,
// or with `wraps` false stays on one line, cut in the middle.
Item {
    id: root
    property alias text: painter.text
    property alias spans: painter.spans
    property alias pulse: painter.pulse
    property alias drawsText: painter.drawsText
    property alias tint: painter.tint
    property alias color: painter.color
    property alias strength: painter.strength
    property alias font: painter.font
    property alias wraps: painter.wraps
    property alias lineSpacing: painter.lineSpacing
    readonly property alias shownText: painter.shownText
    readonly property alias markCount: painter.markCount
    readonly property alias lineCount: painter.lineCount
    property alias glow: painter.glow

    implicitWidth: painter.implicitWidth - 2 * painter.roomX
    implicitHeight: painter.implicitHeight - 2 * painter.roomY

    LookMarkedText {
        id: painter
        objectName: "painter"
        x: -painter.roomX
        y: -painter.roomY
        width: root.width + 2 * painter.roomX
        height: root.height + 2 * painter.roomY
        dark: Paper.dark
        color: Paper.ink
        onPulseChanged: pulsing.restart()
    }

    SequentialAnimation {
        id: pulsing
        objectName: "pulsing"
        NumberAnimation { target: painter; property: "glow"; to: 1; duration: 300; easing.type: Easing.InOutQuad }
        NumberAnimation { target: painter; property: "glow"; to: 0; duration: 300; easing.type: Easing.InOutQuad }
    }
}
