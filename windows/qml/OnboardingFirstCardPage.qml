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
        Loader {
            width: parent.width
            active: page.card !== null
            visible: opacity > 0
            opacity: page.hasCard ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: root.flow.reduceMotion ? page.metrics.quickFade : page.metrics.fade; easing.type: Easing.InOutQuad } }
            sourceComponent: QuickFirstCard {
                card: page.card
            }
        }
    }
}
