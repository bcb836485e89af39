import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The reporters block under a customer-fix card: who else reported it, those
// only the other computer holds, and after the merge one row per reporter
// with the note they get, to write, leave out or put back. The card's
// FixPartsModel gives every text and choice; the editor's text is its.
Item {
    id: root
    property LoopCardView card
    readonly property FixPartsModel parts: card ? card.fixParts : null
    // The notes sit in the card's draft box.
    readonly property var look: card ? card.draft.look : null

    implicitHeight: parts && parts.shown ? column.implicitHeight : 0
    visible: implicitHeight > 0

    Column {
        id: column
        width: root.width
        spacing: root.parts ? root.parts.spacing : 0

        Row {
            visible: root.parts !== null && root.parts.reportersLine !== ""
            width: parent.width
            spacing: 5
            Text {
                id: reportersGlyph
                text: Kit.glyph(root.parts ? root.parts.reportersSymbol : "")
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                width: parent.width - reportersGlyph.width - parent.spacing
                text: root.parts ? root.parts.reportersLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        Row {
            visible: root.parts !== null && root.parts.otherComputerLine !== ""
            width: parent.width
            spacing: 5
            Text {
                id: otherGlyph
                text: Kit.glyph(root.parts ? root.parts.otherComputerSymbol : "")
                textFormat: Text.PlainText
                color: Paper.duskInk
                font.pointSize: Theme.captionSize * Theme.pointScale
                Accessible.ignored: true
            }
            Text {
                width: parent.width - otherGlyph.width - parent.spacing
                text: root.parts ? root.parts.otherComputerLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Paper.duskInk
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        Repeater {
            model: root.parts ? root.parts.rows : []
            Column {
                id: row
                required property var modelData
                width: column.width
                spacing: root.parts.rowSpacing

                Item {
                    width: parent.width
                    implicitHeight: Math.max(header.implicitHeight, buttons.implicitHeight)
                    Text {
                        id: header
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - buttons.width - 8
                        text: row.modelData.header
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.inkSecondary
                        font.pointSize: Theme.captionSize * Theme.pointScale
                    }
                    Row {
                        id: buttons
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Repeater {
                            model: row.modelData.buttons
                            QuietButton {
                                required property var modelData
                                text: modelData.title
                                help: modelData.help
                                onClicked: root.parts.press(row.modelData.key, modelData.action)
                            }
                        }
                    }
                }

                Loader {
                    width: parent.width
                    active: row.modelData.body !== "none"
                    visible: active
                    sourceComponent: row.modelData.body === "editor" ? editor
                                   : row.modelData.body === "note" ? note
                                   : hint
                    property var entry: row.modelData
                }
            }
        }
    }

    Component {
        id: editor
        Rectangle {
            implicitHeight: Math.max(root.card.draft.editorMinHeight, field.implicitHeight + 2 * root.look.editorPad)
            radius: root.look.boxRadius
            color: Theme.hoverWash
            border.width: 1
            border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, root.look.editorBorderOpacity)
            C.TextArea {
                id: field
                anchors.fill: parent
                anchors.margins: root.look.editorPad
                text: root.parts.text
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                color: Theme.primary
                font.family: root.parts.noteSerif ? "serif" : ""
                font.pointSize: root.parts.noteSize * Theme.pointScale
                background: null
                Accessible.name: root.parts.editorName
                onTextChanged: root.parts.text = text
                Component.onCompleted: forceActiveFocus()
            }
        }
    }

    Component {
        id: note
        Rectangle {
            implicitHeight: noteText.implicitHeight + 2 * root.look.boxPadY
            radius: root.look.boxRadius
            color: Theme.hoverWash
            opacity: parent ? parent.entry.opacity : 1
            Text {
                id: noteText
                x: root.look.boxPadX
                y: root.look.boxPadY
                width: parent.width - 2 * root.look.boxPadX
                text: parent.parent ? parent.parent.entry.text : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.primary
                font.family: root.parts.noteSerif ? "serif" : ""
                font.pointSize: root.parts.noteSize * Theme.pointScale
            }
        }
    }

    Component {
        id: hint
        Text {
            text: parent ? parent.entry.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }
}
