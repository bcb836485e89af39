import QtQuick
import Brenvix

// The fix card: the word just learned from the user's own correction, the
// heard words struck through, an arrow and the words written from now on,
// with Undo. A hidden copy of the word row tells the view how wide the
// card needs to be.
//   DictationFixCard { card: <DictationFixView>; dark: <sky is dark> }
DictationCardFrame {
    id: root
    cardWidth: card.cardWidth

    component FixWords: Row {
        id: words
        property bool elided: true
        property real wordsWidth: 0
        // What the two phrases may take: each its own width when both fit,
        // else at least half, shortened in the middle.
        readonly property real room: wordsWidth - arrow.implicitWidth - 2 * spacing
        spacing: 10
        Text {
            id: heardText
            width: words.elided ? Math.min(implicitWidth, Math.max(words.room / 2, words.room - writeText.implicitWidth))
                                : implicitWidth
            anchors.verticalCenter: parent.verticalCenter
            visible: root.card.hasWord
            text: root.card.heard
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: root.soft
            font.pointSize: 15 * Theme.pointScale
            // Struck through by a line of its own, softer than the words.
            Rectangle {
                width: parent.width
                height: Math.max(1, strike.lineWidth)
                y: parent.baselineOffset - strike.strikeOutPosition - height / 2
                color: Qt.rgba(root.soft.r, root.soft.g, root.soft.b, root.soft.a * 0.6)
            }
            FontMetrics {
                id: strike
                font: heardText.font
            }
        }
        Text {
            id: arrow
            anchors.verticalCenter: parent.verticalCenter
            visible: root.card.hasWord
            text: "\u2192"
            textFormat: Text.PlainText
            color: root.soft
            font.pointSize: 12 * Theme.pointScale
            font.weight: Font.DemiBold
        }
        // A new word offered while the card shows cross-fades in.
        ChangingText {
            id: writeText
            width: words.elided ? Math.min(implicitWidth, Math.max(words.room / 2, words.room - heardText.implicitWidth))
                                : implicitWidth
            anchors.verticalCenter: parent.verticalCenter
            visible: root.card.hasWord
            text: root.card.write
            elide: Text.ElideMiddle
            color: root.ink
            font.pointSize: 15 * Theme.pointScale
            font.weight: Font.DemiBold
        }
    }

    FixWords {
        id: measured
        visible: false
        width: 0
        height: 0
        elided: false
        onImplicitWidthChanged: root.card.setNeeded(implicitWidth + 8 + undo.width)
        Component.onCompleted: root.card.setNeeded(implicitWidth + 8 + undo.width)
    }

    Column {
        width: parent.width
        spacing: 8
        Accessible.role: Accessible.Grouping
        Accessible.name: root.card.accessibleLabel

        Item {
            width: parent.width
            height: header.implicitHeight
            Text {
                id: header
                width: parent.width - close.width - 8
                text: Kit.glyph("character.book.closed") + " " + root.card.header
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: root.soft
                font.pointSize: 12 * Theme.pointScale
                font.weight: Font.DemiBold
            }
            CardCloseButton {
                id: close
                anchors.right: parent.right
                anchors.verticalCenter: header.verticalCenter
                help: root.card.closeLabel
                ink: root.ink
                onClicked: root.card.keep()
            }
        }

        Item {
            width: parent.width
            height: Math.max(words.implicitHeight, undo.height)
            FixWords {
                id: words
                anchors.verticalCenter: parent.verticalCenter
                wordsWidth: parent.width - undo.width - 8
            }
            SoftCapsule {
                id: undo
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 26
                size: 12.5
                title: root.card.undoLabel
                ink: root.ink
                onClicked: root.card.undo()
            }
        }
    }
}
