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
        }
        InboxReadingLine {
            width: parent.width
            visible: !page.hasCard && words !== ""
            words: page.readingLine
            symbol: page.readingSymbol
            found: page.readingFound
        }
        // The card drawn: the page's card, or while another takes its
        // place, the one before. A change of card (none counting as one)
        // fades the old out and the new in; a new view of the same card
        // takes its place at once.
        Loader {
            id: cardPlace
            property QuickFirstCardModel shown: null
            property string shownId: ""
            readonly property int fade: root.flow.reduceMotion ? page.metrics.quickFade : page.metrics.fade
            function follow() {
                if (page.cardId === shownId && !swap.running)
                    shown = page.card
                else if (page.cardId !== shownId)
                    swap.restart()
            }
            Component.onCompleted: {
                shown = page.card
                shownId = page.cardId
            }
            Connections {
                target: page
                function onChanged() { cardPlace.follow() }
            }
            width: parent.width
            active: shown !== null
            visible: active && opacity > 0
            enabled: !swap.running
            SequentialAnimation {
                id: swap
                NumberAnimation {
                    target: cardPlace; property: "opacity"; to: 0
                    duration: cardPlace.shown !== null ? cardPlace.fade : 0
                    easing.type: Easing.InOutQuad
                }
                ScriptAction {
                    script: {
                        cardPlace.shown = page.card
                        cardPlace.shownId = page.cardId
                    }
                }
                NumberAnimation {
                    target: cardPlace; property: "opacity"; from: 0; to: 1
                    duration: cardPlace.fade
                    easing.type: Easing.InOutQuad
                }
            }
            sourceComponent: QuickFirstCard {
                card: cardPlace.shown
            }
        }
    }
}
