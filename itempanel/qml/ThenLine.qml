import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The before/after tray folded into one line: "After this" (or "Before
// this"), its summary, how many steps are at work, and a chevron; a click
// anywhere on it opens the tray. Sand under the pointer.
//   ThenLine { width: parent.width; view: panel.thenTray }
Item {
    id: root

    required property ThenTrayView view
    readonly property real inset: Environment.glassSea ? view.glassInset : 0
    readonly property bool hovering: hover.hovered

    implicitWidth: 480
    implicitHeight: label.implicitHeight + 2 * view.linePadY + inset
    Accessible.role: Accessible.Button
    Accessible.name: view.lineLabel
    Accessible.onPressAction: view.open()

    function textSize(type) { return Theme.textSize(type, Theme.typeSize) * Theme.pointScale }

    TrayFill {
        anchors.fill: parent
        inset: root.inset
        radius: root.view.glassRadius
    }
    Rectangle {
        visible: root.hovering
        x: root.inset
        width: root.width - 2 * root.inset
        height: root.height - root.inset
        radius: Environment.glassSea ? root.view.glassRadius : 0
        color: Qt.rgba(Paper.sand.r, Paper.sand.g, Paper.sand.b, root.view.hoverOpacity)
    }

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: root.view.open() }
    C.ToolTip.visible: hover.hovered
    C.ToolTip.text: root.view.lineHelp
    C.ToolTip.delay: Theme.toolTipDelay

    Row {
        id: label
        x: root.inset + root.view.linePadX
        y: root.view.linePadY
        width: root.width - 2 * (root.inset + root.view.linePadX)
        spacing: root.view.lineSpacing

        Text {
            id: heading
            anchors.verticalCenter: parent.verticalCenter
            text: root.view.lineHeading
            textFormat: Text.PlainText
            color: Paper.ink
            font.pointSize: root.textSize(root.view.textType)
            font.weight: Font.DemiBold
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, label.width - heading.implicitWidth - running.implicitWidth
                                                       - chevron.implicitWidth - 3 * label.spacing))
            text: root.view.lineSeparator + " " + root.view.lineSummary
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Paper.inkSoft
            font.pointSize: root.textSize(root.view.labelType)
        }
        Row {
            id: running
            visible: root.view.runningCount > 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: root.view.lineSpacing
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.view.lineSeparator
                textFormat: Text.PlainText
                color: Paper.inkSoft
                font.pointSize: root.textSize(root.view.labelType)
            }
            WorkingPulse {
                anchors.verticalCenter: parent.verticalCenter
                symbol: root.view.workingSymbol
                color: Paper.sea
                font.pointSize: Theme.glyphSize(root.view.lineWorkingGlyph, Theme.typeSize) * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.view.runningText
                textFormat: Text.PlainText
                color: Paper.sea
                font.pointSize: root.textSize(root.view.labelType)
            }
        }
        Text {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(root.view.openSymbol)
            textFormat: Text.PlainText
            color: Paper.inkFaint
            font.pointSize: Theme.glyphSize(root.view.chevronGlyph, Theme.typeSize) * Theme.pointScale
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
