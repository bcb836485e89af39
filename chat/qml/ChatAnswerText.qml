import QtQuick
import Brenvix

// An answer's blocks, each our own escaped markup whose only clickable links
// are web links, drawn selectable; a link opens through the pane (the app's
// opener).
Column {
    id: root

    // The answer's blocks, a list model whose rows change one at a time.
    property var blocks: null
    property ChatPaneModel pane

    // Each row keeps its own room above it.
    spacing: 0

    // The widest the blocks would be unwrapped, so that a short answer's
    // bubble hugs its words; a code block asks for all the room there is.
    property real naturalWidth: 0
    function measure() {
        let widest = 0;
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i);
            if (row)
                widest = Math.max(widest, row.naturalWidth);
        }
        naturalWidth = widest;
    }

    // Read-only rich text so the answer can be selected and copied; its
    // markup is the block's escaped text with only our own style around it,
    // and a link still opens only through the pane.
    component Styled: TextEdit {
        property int step: ChatLook.bodyType
        property string markup
        text: ChatLook.answerMarkup(markup, Paper.sea)
        textFormat: TextEdit.RichText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        color: Paper.ink
        selectionColor: Paper.seaWash
        selectedTextColor: Paper.ink
        font.pointSize: Theme.textSize(step, Theme.typeSize) * Theme.pointScale
        onLinkActivated: link => {
            if (root.pane)
                root.pane.openLink(link);
        }
        HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
    }

    // A row per block and per item of a list: a growing answer redraws only
    // the row that grew, and a row that starts is the one made.
    Repeater {
        id: rows
        model: root.blocks
        onItemAdded: Qt.callLater(root.measure)
        onItemRemoved: Qt.callLater(root.measure)
        delegate: Item {
            id: block
            required property string kind
            required property string text
            required property bool large
            required property string code
            required property string marker
            required property int indent
            required property int gap
            width: root.width
            readonly property real naturalWidth: kind === "rule" ? 0
                                               : kind === "code" ? Number.POSITIVE_INFINITY
                                               : kind === "item" ? indent + marker.implicitWidth + item.spacing
                                                                   + itemText.implicitWidth
                                               : styled.x + styled.implicitWidth
            onNaturalWidthChanged: Qt.callLater(root.measure)
            implicitHeight: gap + (kind === "rule" ? 1
                                 : kind === "code" ? well.implicitHeight
                                 : kind === "item" ? item.implicitHeight
                                 : styled.implicitHeight + (kind === "heading" ? 2 : 0))

            Rectangle {
                visible: block.kind === "rule"
                y: block.gap
                width: parent.width
                height: 1
                color: Paper.rule
            }
            Styled {
                id: styled
                visible: block.kind === "paragraph" || block.kind === "heading" || block.kind === "quote"
                y: block.gap + (block.kind === "heading" ? 2 : 0)
                x: block.kind === "quote" ? 10 : 0
                width: parent.width - x
                markup: visible ? block.text : ""
                color: block.kind === "quote" ? Paper.inkSoft : Paper.ink
                step: block.kind === "heading" ? (block.large ? ChatLook.headingType : ChatLook.titleType)
                                               : ChatLook.bodyType
                font.weight: block.kind === "heading" ? Font.DemiBold : Font.Normal
                Accessible.role: block.kind === "heading" ? Accessible.Heading : Accessible.StaticText
            }
            Rectangle {
                visible: block.kind === "quote"
                y: block.gap
                width: 2
                height: styled.height
                radius: 1
                color: Paper.rule
            }
            CommandWell {
                id: well
                visible: block.kind === "code"
                y: block.gap
                width: parent.width
                command: visible ? block.code : ""
                help: root.pane ? root.pane.codeCopyHelp : ""
            }
            Row {
                id: item
                visible: block.kind === "item"
                x: block.indent
                y: block.gap
                width: parent.width - x
                spacing: 6
                Text {
                    id: marker
                    // On the first line's baseline of the item's words.
                    y: itemText.baselineOffset - baselineOffset
                    text: item.visible ? block.marker : ""
                    textFormat: Text.PlainText
                    color: Paper.inkSoft
                    font.pointSize: Theme.textSize(ChatLook.bodyType, Theme.typeSize) * Theme.pointScale
                }
                Styled {
                    id: itemText
                    width: parent.width - marker.width - parent.spacing
                    markup: item.visible ? block.text : ""
                }
            }
        }
    }
}
