import QtQuick
import Brenvix

// The sample morning: up to three sample cards for the places picked and the
// role, the first open with its pretend send. The bar's Return button is
// hidden until the send, so the lead card's button keeps the keyboard and
// takes Return itself.
Item {
    id: root
    required property OnboardingFlow flow

    SamplePage {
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
        SampleMorning {
            id: morning
            width: parent.width
            page: page
        }
    }

    Component.onCompleted: if (page.hasLead) morning.sendButton.forceActiveFocus()
}
