import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The send notice at the lead of the action row: why the reply needs a look
// first, or what an invitation clashes with. It wraps and keeps its full
// height; each look-first pulse washes it in coral and fades it back.
//   SendNotice { view: row.notice; width: ... }
Item {
    id: root

    required property SendNoticeView view
    property real wash: 0

    visible: view.shown
    implicitWidth: (symbol.visible ? symbol.implicitWidth + line.spacing : 0) + words.implicitWidth
    implicitHeight: Math.max(symbol.visible ? symbol.implicitHeight : 0, words.height)
    Accessible.role: Accessible.StaticText
    Accessible.name: view.accessibleLabel

    Rectangle {
        anchors.fill: parent
        radius: root.view.radius
        color: Paper[root.view.washRole]
        opacity: root.wash * root.view.pulseOpacity
    }

    SequentialAnimation {
        id: pulse
        NumberAnimation {
            target: root; property: "wash"; to: 1
            duration: root.view.pulsePhase; easing.type: root.view.pulseEasing
        }
        NumberAnimation {
            target: root; property: "wash"; to: 0
            duration: root.view.pulsePhase; easing.type: root.view.pulseEasing
        }
    }

    Connections {
        target: root.view
        function onPulsed() {
            root.wash = 0
            pulse.restart()
        }
    }

    Row {
        id: line
        width: root.width
        spacing: 4

        Text {
            id: symbol
            visible: root.view.symbol !== ""
            text: Kit.glyph(root.view.symbol)
            textFormat: Text.PlainText
            color: Paper[root.view.inkRole]
            font.pointSize: Theme.textSize(root.view.textType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
        Text {
            id: words
            width: Math.min(implicitWidth, root.width - (symbol.visible ? symbol.width + line.spacing : 0))
            text: root.view.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Paper[root.view.inkRole]
            font.pointSize: Theme.textSize(root.view.textType, Theme.typeSize) * Theme.pointScale
            Accessible.ignored: true
        }
    }

    HoverHandler { id: hover }
    C.ToolTip.visible: hover.hovered && root.view.tooltip !== ""
    C.ToolTip.text: root.view.tooltip
    C.ToolTip.delay: Theme.toolTipDelay
}
