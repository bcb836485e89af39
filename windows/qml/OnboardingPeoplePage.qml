import QtQuick
import Brenvix

// The people page: the field to name someone, the people already put
// first as chips to take out again, up to three people of the week to tap,
// and the sentence that names who comes first.
Item {
    id: page
    required property OnboardingFlow flow

    PeoplePage {
        id: people
        flow: page.flow
    }

    // The field takes the keys as the page appears; the flow follows where
    // the focus goes from then on.
    Component.onCompleted: {
        page.flow.personFieldFocused = true
        field.forceActiveFocus()
    }

    Column {
        width: page.width
        spacing: people.spacing

        Column {
            width: parent.width
            spacing: 8
            Heading {
                width: parent.width
                title: people.title
                detail: people.detail
            }
            InboxReadingLine {
                visible: people.quick && words !== ""
                width: parent.width
                words: people.readingText
                symbol: people.readingSymbol
                found: people.readingFound
            }
        }

        PersonNameField {
            id: field
            width: parent.width
            flow: page.flow
            words: people
        }

        FlowLayout {
            visible: chosen.count > 0
            width: parent.width
            spacing: people.chipSpacing
            PersonChipRepeater {
                id: chosen
                rows: people.chips
                selected: true
                onToggled: (key, pick) => people.takeOut(key)
            }
        }

        Column {
            visible: suggested.count > 0
            width: parent.width
            spacing: people.chipSpacing
            Text {
                text: people.suggestionsCaption
                textFormat: Text.PlainText
                color: Theme.secondary
                font.pointSize: Theme.tinySize * Theme.pointScale
                font.weight: Font.DemiBold
            }
            FlowLayout {
                width: parent.width
                spacing: people.chipSpacing
                PersonChipRepeater {
                    id: suggested
                    rows: people.suggestions
                    onToggled: (key, pick) => people.putFirst(pick)
                }
            }
        }

        Reflection {
            width: parent.width
            text: people.closing
        }
    }
}
