import QtQuick
import Brenvix

// Where a card's item came from, in the new look: a framed box with the
// source line (and the button that opens the item where it lives), the
// subject of a mail on the item page, and the message folded to a few lines
// of one paragraph with its questions marked, with a link that unfolds it.
// Unfolded, the message can be selected. The texts are the card's: plain, or
// styled text the card escaped. Painted, so that the software renderer
// draws its half-point border on the trailing and bottom edges too.
CardSurface {
    id: box

    property LoopCardView card: null
    // The message slot of the card's detail content.
    property var entry: ({})

    readonly property bool whole: card !== null && card.showsWhole

    implicitHeight: boxColumn.implicitHeight + 24
    height: implicitHeight
    // Unfolding grows the box to the whole message in the card's motion;
    // other changes of its height (a narrower window) follow at once.
    clip: grow.enabled
    onWholeChanged: grow.enabled = whole
    Behavior on height {
        id: grow
        enabled: false
        NumberAnimation {
            duration: box.card ? box.card.motionMs : 0
            easing.type: box.card ? box.card.motionEasing : Easing.Linear
            onRunningChanged: if (!running) grow.enabled = false
        }
    }
    radii: [14]
    fill: Theme.hoverWash
    border: Theme.hairline
    borderWidth: 0.5

    Column {
        id: boxColumn
        x: 12
        y: 12
        width: box.width - 24
        spacing: 7

        Row {
            width: parent.width
            spacing: 7
            Text {
                id: boxGlyph
                anchors.verticalCenter: parent.verticalCenter
                text: Kit.glyph(box.entry.boxSymbol || "")
                textFormat: Text.PlainText
                color: Theme.inkSecondary
                font.pointSize: 11 * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - boxGlyph.width - 7 - (openIn.visible ? openIn.implicitWidth + 11 : 0)
                text: box.entry.boxLine || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.inkSecondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
            QuietButton {
                id: openIn
                visible: (box.entry.openIn || "") !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: box.entry.openIn || ""
                symbol: "arrow.up.right"
                titleSize: 12
                tint: Paper.sea
                help: box.entry.openInHelp || ""
                onClicked: box.card.openInSource()
            }
        }
        Text {
            visible: text !== ""
            width: parent.width
            text: box.entry.boxSubject || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.primary
            font.pointSize: 13.5 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        // Folded: a few lines of one paragraph, its questions marked.
        QuestionHighlight {
            visible: box.entry.hasQuote === true && !box.whole
            width: parent.width
            message: visible ? box.entry.folded || "" : ""
            lines: box.entry.lines > 0 ? box.entry.lines : 4
            lineHeight: Theme.quoteLineHeight
            color: Theme.secondary
            font.pointSize: 13.5 * Theme.pointScale
        }
        // Unfolded: the whole message, selectable.
        TextEdit {
            visible: box.entry.hasQuote === true && box.whole
            width: parent.width
            text: visible ? box.entry.quote || "" : ""
            textFormat: TextEdit.RichText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.secondary
            selectionColor: Paper.sea
            font.pointSize: 13.5 * Theme.pointScale
        }
        LinkButton {
            visible: box.entry.hasQuote === true && !box.whole
            text: box.entry.unfoldTitle || ""
            onClicked: box.card.showWhole()
        }
    }
}
