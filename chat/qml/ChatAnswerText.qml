import QtQuick
import Brenvix

// An answer's blocks, each our own escaped styled text whose only clickable
// links are web links; a link opens through the pane (the app's opener).
Column {
    id: root

    property var blocks: []
    property ChatPaneModel pane

    spacing: 8

    component Styled: Text {
        property real size: ChatLook.bodySize
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(fontInfo.pixelSize * 1.25) + 2
        color: Paper.ink
        linkColor: Paper.sea
        font.pointSize: Math.max(11, size * Theme.pointScale)
        onLinkActivated: link => {
            if (root.pane)
                root.pane.openLink(link);
        }
        HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    // By count, so that a growing answer keeps the blocks it has drawn and
    // only the changed ones draw again.
    Repeater {
        model: root.blocks.length
        delegate: Item {
            id: block
            required property int index
            readonly property var modelData: root.blocks[index]
            readonly property string kind: modelData.kind
            width: root.width
            implicitHeight: kind === "rule" ? 1
                          : kind === "code" ? well.implicitHeight
                          : kind === "bullets" || kind === "numbered" ? items.implicitHeight
                          : text.implicitHeight + (kind === "heading" ? 2 : 0)

            Rectangle {
                visible: block.kind === "rule"
                width: parent.width
                height: 1
                color: Paper.rule
            }
            Styled {
                id: text
                visible: block.kind === "paragraph" || block.kind === "heading" || block.kind === "quote"
                y: block.kind === "heading" ? 2 : 0
                x: block.kind === "quote" ? 10 : 0
                width: parent.width - x
                text: visible ? block.modelData.text : ""
                color: block.kind === "quote" ? Paper.inkSoft : Paper.ink
                size: block.kind === "heading" ? (block.modelData.large ? ChatLook.headingSize : ChatLook.titleSize)
                                               : ChatLook.bodySize
                font.weight: block.kind === "heading" ? Font.DemiBold : Font.Normal
                Accessible.role: block.kind === "heading" ? Accessible.Heading : Accessible.StaticText
            }
            Rectangle {
                visible: block.kind === "quote"
                width: 2
                height: text.height
                radius: 1
                color: Paper.rule
            }
            Rectangle {
                id: well
                visible: block.kind === "code"
                width: parent.width
                implicitHeight: visible ? code.implicitHeight + 16 : 0
                radius: 8
                color: Qt.alpha(Paper.inkSoft, 0.08)
                Text {
                    id: code
                    x: 10
                    y: 8
                    width: parent.width - 20 - copy.width
                    text: block.kind === "code" ? block.modelData.code : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    color: Paper.ink
                    font.family: "monospace"
                    font.pointSize: Math.max(11, 12 * Theme.pointScale)
                }
                IconButton {
                    id: copy
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 4
                    symbol: "doc.on.doc"
                    help: root.pane ? root.pane.codeCopyHelp : ""
                    onClicked: if (root.pane) root.pane.copyText(code.text)
                }
            }
            Column {
                id: items
                visible: block.kind === "bullets" || block.kind === "numbered"
                width: parent.width
                spacing: 4
                Repeater {
                    model: items.visible ? block.modelData.items.length : 0
                    delegate: Row {
                        required property int index
                        readonly property var modelData: block.modelData.items[index]
                        x: modelData.indent
                        width: items.width - x
                        spacing: 6
                        Text {
                            id: marker
                            text: parent.modelData.marker
                            textFormat: Text.PlainText
                            color: Paper.inkSoft
                            font.pointSize: Math.max(11, ChatLook.bodySize * Theme.pointScale)
                        }
                        Styled {
                            width: parent.width - marker.width - parent.spacing
                            text: parent.modelData.text
                        }
                    }
                }
            }
        }
    }
}
