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
        spacing: page.metrics.spacing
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
            height: cardColumn.implicitHeight + 2 * page.metrics.cardPadding
            radius: page.metrics.cardRadius
            color: Theme.hoverWash
            Behavior on opacity { NumberAnimation { duration: root.flow.reduceMotion ? page.metrics.quickFade : page.metrics.fade; easing.type: Easing.InOutQuad } }
            Column {
                id: cardColumn
                x: page.metrics.cardPadding
                y: page.metrics.cardPadding
                width: card.width - 2 * page.metrics.cardPadding
                spacing: page.metrics.cardSpacing
                SampleCardHead {
                    width: parent.width
                    metrics: page.metrics
                    counterpart: page.counterpart
                    title: page.cardTitle
                }
                Rectangle {
                    width: parent.width
                    visible: page.draft !== ""
                    height: draftText.implicitHeight + 2 * page.metrics.draftPadding
                    radius: page.metrics.cardRadius
                    color: Qt.alpha(Paper.sea, page.metrics.draftWash)
                    Text {
                        id: draftText
                        x: page.metrics.draftPadding
                        y: page.metrics.draftPadding
                        width: parent.width - 2 * page.metrics.draftPadding
                        text: page.draft
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: page.metrics.draftLines
                        elide: Text.ElideRight
                        color: Paper.ink
                        font.pointSize: page.metrics.draftSize * Theme.pointScale
                    }
                }
            }
        }
    }
}
