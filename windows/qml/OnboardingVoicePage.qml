import QtQuick
import Brenvix

// How drafts should sound: a length and a tone, kept as rules the user
// taught, and the sample reply that follows the choice.
Item {
    id: root
    required property OnboardingFlow flow

    VoicePage {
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
        Column {
            width: parent.width
            spacing: page.metrics.pillSpacing
            PillRow {
                label: page.lengthLabel
                options: page.lengthOptions
                selected: page.length
                onChosen: (key) => page.chooseLength(key)
            }
            PillRow {
                label: page.toneLabel
                options: page.toneOptions
                selected: page.tone
                onChosen: (key) => page.chooseTone(key)
            }
        }
        DraftPreview {
            width: parent.width
            text: page.reply
        }
    }
}
