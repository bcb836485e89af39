import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// What else lies between the user and the person of a card's item, under
// the card's reply area: a heading with the person's first name, the next
// meeting, up to four other open items (each opens its item), the reply
// times, and the button to everything with the person. Nothing at all, and
// no room taken, when there is nothing to tell.
Item {
    id: root

    property PersonContextModel context

    readonly property bool shown: context !== null && context.shown

    visible: shown
    implicitWidth: shown ? column.implicitWidth : 0
    implicitHeight: shown ? column.implicitHeight : 0

    Column {
        id: column
        visible: root.shown
        width: root.width
        spacing: root.context ? root.context.spacing : 0

        SectionLabel {
            width: parent.width
            title: root.shown ? root.context.title : ""
        }
        Repeater {
            model: root.shown ? root.context.lines : []
            delegate: Item {
                id: line
                required property var modelData
                readonly property bool opens: modelData.opens !== ""
                width: column.width
                implicitHeight: Math.max(glyph.implicitHeight, words.implicitHeight)
                Accessible.role: opens ? Accessible.Button : Accessible.StaticText
                Accessible.name: modelData.text
                Accessible.description: opens ? root.context.openHelp : ""

                Text {
                    id: glyph
                    width: root.context.symbolWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: Kit.glyph(line.modelData.symbol)
                    textFormat: Text.PlainText
                    color: Paper.sea
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                Text {
                    id: words
                    x: glyph.width + 4
                    width: parent.width - x
                    text: line.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.inkSecondary
                    font.pointSize: Theme.captionSize * Theme.pointScale
                }
                MouseArea {
                    id: hit
                    anchors.fill: parent
                    enabled: line.opens
                    hoverEnabled: line.opens
                    cursorShape: line.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.context.open(line.modelData.opens)
                }
                ToolTip.visible: line.opens && hit.containsMouse
                ToolTip.text: root.context.openHelp
                ToolTip.delay: Theme.toolTipDelay
            }
        }
        Item {
            width: parent.width
            implicitHeight: everything.implicitHeight
            QuietButton {
                id: everything
                x: root.context ? root.context.buttonLead : 0
                text: root.shown ? root.context.everythingText : ""
                tint: Paper.sea
                help: root.shown ? root.context.everythingHelp : ""
                onClicked: root.context.openEverything()
            }
        }
    }
}
