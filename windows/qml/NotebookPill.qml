import QtQuick
import QtQuick.Templates as T
import Brenvix

// A pill button of the notebook's bars: 32 high, 15 of padding at the sides,
// never stretched or squeezed. The strong one (`ink`) is navy with white
// words in the light scheme and white with navy words in the dark; the quiet
// one is a soft wash under the inherited ink. Its label is a symbol, words,
// or the "Start notes" label with its dot (`takeNotes`).
T.AbstractButton {
    id: root

    property bool ink: false
    property string symbol
    property bool takeNotes: false
    property string help
    // The label's own width when it is a symbol alone (the "…" and the
    // transcript button: 20 wide).
    property real symbolWidth: 20

    hoverEnabled: true
    padding: 0
    leftPadding: 15
    rightPadding: 15
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: text.length > 0 ? text : help
    KitToolTip {
        text: root.help
        shown: root.hovered
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    readonly property color labelInk: !ink ? Paper.ink : (Paper.dark ? NotebookLook.navy : "white")
    // The symbol's ink: the label's, unless the pill gives its own (the
    // "…" of a bar is drawn in the soft ink).
    property color symbolInk: labelInk
    readonly property color fill: ink ? (Paper.dark ? "white" : NotebookLook.navy) : Paper.inkSoft

    background: Rectangle {
        radius: height / 2
        color: root.ink ? Qt.rgba(root.fill.r, root.fill.g, root.fill.b, root.down ? 0.8 : 1)
                        : Qt.rgba(root.fill.r, root.fill.g, root.fill.b, root.down ? 0.22 : 0.12)
    }

    contentItem: Row {
        spacing: 6
        TakeNotesLabel {
            visible: root.takeNotes
            anchors.verticalCenter: parent.verticalCenter
            title: root.text
            color: root.labelInk
            font: label.font
        }
        Text {
            visible: root.symbol.length > 0
            width: root.text.length > 0 || root.takeNotes ? implicitWidth : root.symbolWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Kit.glyph(root.symbol)
            textFormat: Text.PlainText
            color: root.symbolInk
            font: label.font
        }
        Text {
            id: label
            visible: !root.takeNotes && root.text.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.labelInk
            font: Theme.glassFont(Theme.Body, Font.DemiBold, -1, Theme.typeSize)
        }
    }
}
