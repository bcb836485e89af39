import QtQuick
import Brenvix

// The line about the fixes handed to coding agents today; a button that
// brings up their open cards while some are open. Draws nothing without
// started fixes.
Item {
    id: root

    property StartedFixesLineModel line

    visible: line !== null && line.shown
    implicitHeight: visible ? text.implicitHeight : 0

    Text {
        id: mark
        width: 14
        y: text.baselineOffset - baselineOffset
        horizontalAlignment: Text.AlignHCenter
        text: Kit.glyph("wand.and.sparkles")
        textFormat: Text.PlainText
        color: Paper.sea
        font.pointSize: 10 * Theme.pointScale
        font.weight: Font.DemiBold
    }
    Text {
        id: text
        x: mark.width + 5
        width: Math.max(0, root.width - x)
        text: root.line ? root.line.text : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Paper.sea
        font.pointSize: Theme.captionSize * Theme.pointScale
    }
    HoverHandler {
        id: hover
        enabled: root.line !== null && root.line.button
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: root.line !== null && root.line.button
        onTapped: root.line.show()
    }
    KitToolTip {
        text: root.line ? root.line.help : ""
        shown: hover.hovered && root.line.button
    }
    Accessible.role: root.line !== null && root.line.button ? Accessible.Button : Accessible.StaticText
    Accessible.name: text.text
    Accessible.description: root.line ? root.line.help : ""
    Accessible.onPressAction: if (root.line.button) root.line.show()
}
