import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Brenvix

// One item of the day plan on a single line: the person or a symbol, the
// item's phrase (and, on the leading row, why it comes first), and how
// pressing it is or how long it has waited. `row` is a plan row's map.
T.AbstractButton {
    id: root

    property var row
    readonly property var size: row.layout
    readonly property real padY: row.explains ? size.padYExplains : size.padY
    // Opens the item beside the plan.
    signal open(string id)

    hoverEnabled: true
    implicitWidth: line.implicitWidth + 2 * size.padX
    implicitHeight: line.implicitHeight + 2 * padY
    padding: 0
    Accessible.name: row.spoken
    Accessible.selected: row.focused
    C.ToolTip.visible: hovered
    C.ToolTip.text: row.help
    C.ToolTip.delay: Theme.toolTipDelay
    onClicked: root.open(root.row.loopID)
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Rectangle {
        color: root.row.focused ? Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.size.focusedFill)
             : root.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, root.size.hoverFill)
             : "transparent"
    }

    contentItem: Item {
        Item {
            id: line
            x: root.size.padX
            y: root.padY
            width: root.width - 2 * root.size.padX
            implicitWidth: mark.width + root.size.spacing + texts.implicitWidth + root.size.whenGap + when.implicitWidth
            implicitHeight: Math.max(mark.height, texts.implicitHeight, when.implicitHeight)
            height: implicitHeight

            Item {
                id: mark
                width: root.size.mark
                height: root.size.mark
                y: root.row.explains ? 0 : (line.height - height) / 2
                Avatar {
                    visible: root.row.avatar
                    anchors.fill: parent
                    size: root.size.mark
                    name: root.row.name
                    symbol: root.row.avatar ? root.row.symbol : ""
                    photo: root.row.photo
                }
                Rectangle {
                    readonly property color tint: root.row.purple ? (Paper.dark ? root.size.purpleDark : root.size.purpleLight) : Paper.sea
                    visible: !root.row.avatar
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.rgba(tint.r, tint.g, tint.b, root.size.markFill)
                    Text {
                        anchors.centerIn: parent
                        text: Kit.glyph(root.row.avatar ? "" : root.row.symbol)
                        textFormat: Text.PlainText
                        color: parent.tint
                        font.pointSize: root.size.markSize * Theme.pointScale
                        font.weight: Font.Medium
                    }
                }
            }

            Column {
                id: texts
                x: mark.width + root.size.spacing
                y: root.row.explains ? 0 : (line.height - height) / 2
                width: Math.max(0, line.width - x - root.size.whenGap - when.implicitWidth)
                spacing: root.size.textSpacing
                SentenceText {
                    width: parent.width
                    phrases: root.row.phrase
                    size: root.size.phraseSize
                    weight: root.row.explains ? Font.DemiBold : Font.Normal
                    color: root.row.quiet ? Theme.inkSecondary : Theme.primary
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    visible: root.row.explains
                    width: parent.width
                    text: root.row.explanation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.size.explanationLines
                    elide: Text.ElideRight
                    color: Theme.inkSecondary
                    font.pointSize: root.size.explanationSize * Theme.pointScale
                }
            }

            Text {
                id: when
                anchors.right: parent.right
                y: root.row.explains ? 0 : (line.height - height) / 2
                text: root.row.whenText
                textFormat: Text.PlainText
                color: root.row.pressing ? Paper.coral : Theme.inkSecondary
                // The kit's fonts draw their digits at one width.
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
}
