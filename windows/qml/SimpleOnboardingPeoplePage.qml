import QtQuick
import Brenvix

// The simple first run's people page: the question, the field (the footer's
// primary button adds what is typed), and the chips: the people put first,
// then the people of the week to tap.
Item {
    id: page
    required property SimpleOnboardingFlow flow

    implicitHeight: column.implicitHeight

    SimpleOnboardingPeople {
        id: people
        flow: page.flow
    }

    Component.onCompleted: {
        page.flow.personFieldFocused = true
        field.forceActiveFocus()
    }

    Column {
        id: column
        width: page.width
        spacing: people.spacing

        SimpleOnboardingHeading {
            width: parent.width
            title: people.title
        }
        PersonNameField {
            id: field
            width: parent.width
            flow: page.flow
            words: people
        }
        FlowLayout {
            width: parent.width
            spacing: people.chipSpacing
            PersonChipRepeater {
                rows: people.chosen
                selected: true
                look: "simple"
                onToggled: (key, pick) => people.takeOut(key)
            }
            PersonChipRepeater {
                rows: people.suggestions
                look: "simple"
                onToggled: (key, pick) => people.putFirst(pick)
            }
        }
    }
}
