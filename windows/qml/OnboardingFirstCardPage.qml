import QtQuick
import Brenvix

// The first reply that needs the user, drafted: a real one once Gmail is
// connected, else the first sample; while none is found, the inbox read.
Item {
    id: root
    required property OnboardingFlow flow

    FirstCardPage {
        id: page
        flow: root.flow
    }

    Column {
        width: root.width
        spacing: 14
        Heading {
            width: parent.width
            title: page.title
            detail: page.detail
            glass: root.flow.glass
        }
        Text {
            width: parent.width
            visible: !page.hasCard && text !== ""
            text: page.readingLine
            textFormat: Text.PlainText
            color: Theme.inkSecondary
            font.pointSize: Theme.captionSize * Theme.pointScale
        }
        // Still missing: the quick-add area's first card view; until then who,
        // what and the draft on the wash.
        Rectangle {
            id: card
            width: parent.width
            visible: opacity > 0
            opacity: page.hasCard ? 1 : 0
            height: cardColumn.implicitHeight + 28
            radius: 14
            color: Theme.hoverWash
            Behavior on opacity { NumberAnimation { duration: root.flow.reduceMotion ? 150 : 300; easing.type: Easing.InOutQuad } }
            Column {
                id: cardColumn
                x: 14
                y: 14
                width: card.width - 28
                spacing: 10
                SampleCardHead {
                    width: parent.width
                    counterpart: page.counterpart
                    title: page.cardTitle
                }
                Rectangle {
                    width: parent.width
                    visible: page.draft !== ""
                    height: draftText.implicitHeight + 24
                    radius: 14
                    color: Qt.alpha(Paper.sea, 0.12)
                    Text {
                        id: draftText
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: page.draft
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 5
                        elide: Text.ElideRight
                        color: Paper.ink
                        font.pointSize: 13 * Theme.pointScale
                    }
                }
            }
        }
    }
}
