import QtQuick
import Brenvix

// The simple first run's day page: the question, and the morning
// notification as it will look, greeting the user by the name typed into it
// and naming the day-start time picked at its end.
Item {
    id: page
    required property SimpleOnboardingFlow flow

    implicitHeight: column.implicitHeight

    SimpleOnboardingDay {
        id: day
        flow: page.flow
    }

    Column {
        id: column
        width: page.width
        spacing: day.spacing

        SimpleOnboardingHeading {
            width: parent.width
            title: day.title
        }
        SimpleOnboardingNotificationPreview {
            width: parent.width
            message: day.message
            title: Row {
                Text {
                    id: hello
                    anchors.verticalCenter: parent.verticalCenter
                    text: day.greeting
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pointSize: 13 * Theme.pointScale
                    font.weight: Font.DemiBold
                }
                SimpleOnboardingInlineName {
                    anchors.verticalCenter: parent.verticalCenter
                    name: day.firstName
                    prompt: day.namePrompt
                    label: day.nameLabel
                    font: hello.font
                    onEdited: (name) => day.setFirstName(name)
                }
            }
            time: TimeMenu {
                title: day.timeTitle
                labelHidden: true
                hour: day.morningHour
                minute: day.morningMinute
                firstHour: day.firstHour
                lastHour: day.lastHour
                onPicked: (hour, minute) => day.pickTime(hour, minute)
                PlainToolTip {
                    visible: timeHover.hovered
                    text: day.timeHelp
                }
                HoverHandler { id: timeHover }
            }
        }
    }
}
