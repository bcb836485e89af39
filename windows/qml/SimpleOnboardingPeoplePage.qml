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
            Repeater {
                model: people.chosen
                delegate: PersonChip {
                    required property var modelData
                    name: modelData.name
                    selected: true
                    look: "simple"
                    onToggled: people.takeOut(modelData.key)
                }
            }
            Repeater {
                model: people.suggestions
                delegate: PersonChip {
                    required property var modelData
                    required property int index
                    name: modelData.name
                    selected: false
                    look: "simple"
                    onToggled: people.putFirst(index)
                }
            }
        }
    }
}
