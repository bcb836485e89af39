import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A button over the sky: its words on a capsule of the sky's waterline
// colour (`pill`, given by the page or window it lies on), fainter while
// pressed or hovered and faded while disabled. The words take the
// surrounding ink (`ink`), after an optional symbol (`symbol`, 10 points,
// semibold, 5 before the words), in a frame at least `labelFrame` wide and
// high (a symbol alone keeps a square). Never wraps or stretches.
Item {
    id: root
    property string text
    property string symbol
    property string help
    property string accessibleName: text
    property color pill: "transparent"
    property color ink: Paper.ink
    property real labelFrame: 0
    signal clicked()

    implicitWidth: Math.max(words.implicitWidth, labelFrame) + 2 * GlassKit.pillPadX
    implicitHeight: Math.max(words.implicitHeight, labelFrame) + 2 * GlassKit.pillPadY
    width: implicitWidth
    height: implicitHeight
    opacity: GlassKit.pillOpacity(root.enabled)

    Accessible.role: Accessible.Button
    Accessible.name: root.accessibleName
    Accessible.description: root.help
    Accessible.onPressAction: root.clicked()
    activeFocusOnTab: true
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.pill
        opacity: GlassKit.pillFillOpacity(tap.pressed, hover.hovered)
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        radius: height / 2
        visible: root.activeFocus
        color: "transparent"
        border.width: 2
        border.color: Paper.sea
    }
    Row {
        id: words
        anchors.centerIn: parent
        spacing: 5
        Text {
            visible: root.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: Kit.glyph(root.symbol)
            textFormat: Text.PlainText
            color: root.ink
            font.pointSize: 10 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: root.ink
            font: Theme.glassFont(GlassKit.pillType, Font.Medium, -1, Theme.typeSize)
        }
    }
    PointingHand {
        id: hover
    }
    TapHandler {
        id: tap
        onTapped: root.clicked()
    }
    C.ToolTip.visible: root.help !== "" && hover.hovered
    C.ToolTip.text: root.help
    C.ToolTip.delay: Theme.toolTipDelay
}
