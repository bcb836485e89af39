import QtQuick
import QtQuick.Controls.Basic
import Brenvix

// The deck walk: the way back, the card in front open with its keys, the
// cards being sent and those up next; once none is left, how the run went.
// Return, S, L and Escape are the panel's keys.
Flickable {
    id: root

    property DeckViewModel deck: null

    readonly property real pad: deck ? deck.padding : 0
    implicitHeight: Math.min(column.implicitHeight + 2 * pad, deck ? deck.maxHeight : 0)
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * pad
    boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Accessible.role: Accessible.Grouping
    Accessible.name: deck ? deck.title : ""

    // A card the deck is not showing open: who, then what.
    component DeckLine: Row {
        id: line
        property var entry
        property string trailing
        width: parent ? parent.width : 0
        spacing: 8
        Text {
            width: root.deck ? root.deck.nameWidth : 0
            text: line.entry ? line.entry.name : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.primary
            font.pointSize: Theme.bodySize * Theme.pointScale
            font.weight: Font.DemiBold
        }
        Text {
            width: line.width - (root.deck ? root.deck.nameWidth : 0) - line.spacing
                   - (trailingText.visible ? trailingText.width + line.spacing : 0)
            text: line.entry ? line.entry.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.secondary
            font.pointSize: Theme.bodySize * Theme.pointScale
        }
        Text {
            id: trailingText
            visible: line.trailing !== ""
            text: line.trailing
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
    }

    Column {
        id: column
        x: root.pad
        y: root.pad
        width: root.width - 2 * root.pad
        spacing: root.deck ? root.deck.spacing : 0

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, back.implicitHeight)
            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - back.width - 8
                text: root.deck ? root.deck.title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.pointSize: (root.deck ? root.deck.titleSize : Theme.bodySize) * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            QuietButton {
                id: back
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.deck ? root.deck.backText : ""
                help: root.deck ? root.deck.backHelp : ""
                tint: Paper.sea
                onClicked: root.deck.back()
            }
        }

        // The card in front, open.
        LoopCard {
            objectName: "deckCard"
            visible: root.deck !== null && root.deck.running
            width: parent.width
            layout: "card"
            position: "alone"
            isFocused: true
            loopId: root.deck ? root.deck.cardId : ""
            title: root.deck ? root.deck.cardTitle : ""
            counterpart: root.deck ? root.deck.cardCounterpart : ""
            card: root.deck ? root.deck.card : null
        }
        Text {
            visible: root.deck !== null && root.deck.running
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.deck ? root.deck.keysHint : ""
            textFormat: Text.PlainText
            color: Theme.secondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }

        // The run is over: how it went.
        Column {
            visible: root.deck !== null && !root.deck.running
            width: parent.width
            spacing: root.deck ? root.deck.lineSpacing : 0
            topPadding: root.deck ? root.deck.spacing : 0
            bottomPadding: root.deck ? root.deck.spacing : 0
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.deck ? root.deck.summaryTitle : ""
                textFormat: Text.PlainText
                color: Theme.primary
                font.pointSize: (root.deck ? root.deck.summaryTitleSize : Theme.bodySize) * Theme.pointScale
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.deck ? root.deck.summary : ""
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.bodySize * Theme.pointScale
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.deck ? root.deck.finishedHint : ""
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }

        Column {
            visible: root.deck !== null && root.deck.sending.length > 0
            width: parent.width
            spacing: root.deck ? root.deck.lineSpacing : 0
            SectionLabel {
                width: parent.width
                title: root.deck ? root.deck.sendingTitle : ""
            }
            Repeater {
                model: root.deck ? root.deck.sending : []
                delegate: DeckLine {
                    required property var modelData
                    entry: modelData
                    trailing: root.deck ? root.deck.sendingWord : ""
                }
            }
        }

        Column {
            visible: root.deck !== null && root.deck.upNext.length > 0
            width: parent.width
            spacing: root.deck ? root.deck.lineSpacing : 0
            SectionLabel {
                width: parent.width
                title: root.deck ? root.deck.upNextTitle : ""
                trailing: root.deck ? root.deck.upNextCount : ""
            }
            Repeater {
                model: root.deck ? root.deck.upNext : []
                delegate: DeckLine {
                    required property var modelData
                    entry: modelData
                }
            }
            Text {
                visible: text !== ""
                text: root.deck ? root.deck.upNextMore : ""
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.captionSize * Theme.pointScale
            }
        }
    }
}
