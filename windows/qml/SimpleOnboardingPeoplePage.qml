import QtQuick
import QtQuick.Controls.Basic as C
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
        C.TextField {
            id: field
            width: parent.width
            text: page.flow.typedPerson
            placeholderText: people.placeholder
            Accessible.name: people.fieldLabel
            leftPadding: people.fieldPaddingX
            rightPadding: people.fieldPaddingX
            topPadding: people.fieldPaddingY
            bottomPadding: people.fieldPaddingY
            font.pointSize: people.fieldTextSize * Theme.pointScale
            color: Theme.primary
            placeholderTextColor: Theme.tertiary
            onTextEdited: page.flow.typedPerson = text
            onActiveFocusChanged: page.flow.personFieldFocused = activeFocus
            background: Rectangle {
                radius: people.fieldRadius
                color: Theme.hoverWash
                border.width: 1
                border.color: Qt.rgba(Paper.sea.r, Paper.sea.g, Paper.sea.b, field.activeFocus ? 0.6 : 0.3)
            }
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
